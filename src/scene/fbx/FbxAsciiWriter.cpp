#include <charconv>
#include <cmath>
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

std::string asciiObjectName(const std::string& s)
{
    const auto sep = s.find(kNameClassSeparator);
    if (sep == std::string::npos)
        return s;
    return s.substr(sep + 2) + "::" + s.substr(0, sep);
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

    void node(const Node& n, int depth, bool objectRecord)
    {
        indent(depth);
        out_ += n.name;
        out_ += ':';
        bool first = true;
        for (std::size_t i = 0; i < n.properties.size(); ++i) {
            const Property& p = n.properties[i];
            out_ += first ? " " : ", ";
            first = false;
            if (p.isArray()) {
                array(p, depth);
                return; // an array record holds nothing else
            }
            scalar(p, objectRecord && i == 1);
        }
        if (n.children.empty()) {
            out_ += '\n';
            return;
        }
        out_ += first ? "  {\n" : " {\n";
        const bool objects = depth == 0 && n.name == "Objects";
        for (const Node& c : n.children)
            node(c, depth + 1, objects);
        indent(depth);
        out_ += "}\n";
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void scalar(const Property& p, bool objectName)
    {
        switch (p.type()) {
        case PropertyType::String: appendString(out_, objectName ? asciiObjectName(p.text()) : p.text()); break;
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
        out_ += "}\n";
    }

    std::string out_;
};

} // namespace

std::string writeAscii(const Document& doc)
{
    AsciiWriter w;
    std::string& out = w.out();
    const unsigned v = doc.version;
    out += "; FBX " + std::to_string(v / 1000) + "." + std::to_string(v / 100 % 10) + "." +
        std::to_string(v / 10 % 10) + " project file\n";
    out += "; ----------------------------------------------------\n";
    for (const Node& n : doc.nodes) {
        out += '\n';
        w.node(n, 0, false);
    }
    return std::move(out);
}

} // namespace fbx
