#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "FbxAsciiFormat.h"
#include "FbxBase64.h"

namespace fbx {

namespace {

template <class T> void appendNumber(std::string& out, T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        // Shortest text that reads back to the same value.
        if (!std::isfinite(v)) {
            out += std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
            return;
        }
    }
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    out.append(buf, ec == std::errc() ? ptr : buf);
}

// "Cube\0\1Model" becomes "Model::Cube", wherever a string holds the binary name form (object records,
// the header's scene info, texture names, media, ...).
std::string asciiObjectName(const std::string& s)
{
    const auto sep = s.find(kNameClassSeparator);
    if (sep == std::string::npos)
        return s;
    return s.substr(sep + 2) + "::" + s.substr(0, sep);
}

// ASCII FBX has no escapes but "&quot;": a control byte other than white space cannot be written.
std::optional<unsigned char> firstNonTextByte(std::string_view s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            return u;
    }
    return std::nullopt;
}

// A record name must read back as one key: no white space, delimiters or control bytes.
bool isRecordName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || std::strchr(",{}\";:*", c) != nullptr)
            return false;
    }
    return true;
}

std::string hexByte(unsigned char b)
{
    static constexpr char digits[] = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

void appendString(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    out += '"';
}

class AsciiWriter {
public:
    std::string& out() { return out_; }
    const std::string& error() const { return error_; }

    // False (with error()) when the record holds something that ASCII FBX cannot carry.
    bool node(const Node& n, int depth)
    {
        if (!isRecordName(n.name))
            return fail("record name '" + printable(n.name) + "' cannot be written as ASCII FBX");
        indent(depth);
        out_ += n.name;
        out_ += ':';
        bool first = true;
        for (std::size_t i = 0; i < n.properties.size(); ++i) {
            const Property& p = n.properties[i];
            out_ += first ? " " : ", ";
            first = false;
            if (p.isArray()) {
                array(p, depth); // usually the record's only value, but whatever follows is kept
                continue;
            }
            if (!scalar(p))
                return fail("property " + std::to_string(i) + " of record '" + n.name + "' holds the byte " +
                    hexByte(*firstNonTextByte(asciiObjectName(p.text()))) + ", which ASCII FBX cannot carry");
        }
        if (n.children.empty()) {
            out_ += '\n';
            return true;
        }
        out_ += first ? "  {\n" : " {\n";
        for (const Node& c : n.children)
            if (!node(c, depth + 1))
                return false;
        indent(depth);
        out_ += "}\n";
        return true;
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    bool fail(std::string text)
    {
        error_ = std::move(text);
        return false;
    }

    // The name with control bytes shown as hex, for error texts.
    static std::string printable(std::string_view s)
    {
        std::string out;
        for (char c : s) {
            const auto u = static_cast<unsigned char>(c);
            out += u < 0x20 || u == 0x7f ? "\\x" + hexByte(u).substr(2) : std::string(1, c);
        }
        return out;
    }

    // False for a string that is not text once its name form is converted.
    bool scalar(const Property& p)
    {
        switch (p.type()) {
        case PropertyType::String: {
            const std::string text = asciiObjectName(p.text());
            if (firstNonTextByte(text))
                return false;
            appendString(out_, text);
            break;
        }
        case PropertyType::Raw: appendString(out_, base64Encode(p.text())); break;
        case PropertyType::Bool: {
            const auto v = static_cast<std::uint8_t>(p.toInt());
            // Letters ("Y", "T", ...) are how ASCII files write these values; others stay numbers.
            if ((v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z'))
                out_ += static_cast<char>(v);
            else
                appendNumber(out_, int{v});
            break;
        }
        case PropertyType::Float: appendNumber(out_, static_cast<float>(p.toDouble())); break;
        case PropertyType::Double: appendNumber(out_, p.toDouble()); break;
        default: appendNumber(out_, p.toInt()); break;
        }
        return true;
    }

    void array(const Property& p, int depth)
    {
        const std::size_t n = p.arraySize();
        out_ += '*';
        appendNumber(out_, n);
        out_ += " {\n";
        indent(depth + 1);
        out_ += "a: ";
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (Property::isArrayValue<T>) {
                    for (std::size_t i = 0; i < v.size(); ++i) {
                        if (i > 0)
                            out_ += ',';
                        if constexpr (std::is_same_v<typename T::value_type, std::uint8_t>)
                            appendNumber(out_, int{v[i]});
                        else
                            appendNumber(out_, v[i]);
                    }
                }
            },
            p.value());
        out_ += '\n';
        indent(depth);
        out_ += '}';
    }

    std::string out_;
    std::string error_;
};

} // namespace

bool writeAscii(const Document& doc, std::string& text, std::string& error)
{
    text.clear();
    AsciiWriter w;
    std::string& out = w.out();
    const unsigned v = doc.version;
    out += "; FBX " + std::to_string(v / 1000) + "." + std::to_string(v / 100 % 10) + "." +
        std::to_string(v / 10 % 10) + " project file\n";
    out += "; ----------------------------------------------------\n";
    for (const Node& n : doc.nodes) {
        out += '\n';
        if (!w.node(n, 0)) {
            error = w.error();
            return false;
        }
    }
    text = std::move(out);
    return true;
}

} // namespace fbx
