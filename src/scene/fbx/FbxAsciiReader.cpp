/*
 * Turns the text of an ASCII FBX file into a document tree. A tokenizer cuts the text into views,
 * and a recursive parser builds records from them with one token of lookahead, charging the memory
 * budget before it stores a record or value. The version then comes from the leading comment or,
 * with precedence, from the header record, and a last pass gives the values their binary types.
 * The caller's document is filled only once all these steps have succeeded; after a failure it is
 * empty and the error text holds the reason.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "FbxAsciiFormat.h"
#include "FbxBinaryFormat.h"

namespace fbx {

namespace {

// The text is a view into the file's bytes, so they must outlive the token. Keys come without
// their colon and strings without their quotes, with escapes still in place. The line is the one
// where the token starts.
struct Token {
    enum class Kind { Key, String, Word, Comma, Open, Close, Star, End } kind = Kind::End;
    std::string_view text;
    std::size_t line = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// strchr also matches the terminator of its list, so a NUL byte counts as a delimiter here.
bool isDelimiter(char c) { return isSpace(c) || std::strchr(",{}\";:*", c) != nullptr; }

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // Reads the next token; false with `error` set on a malformed one.
    bool next(Token& tok, std::string& error)
    {
        skipSpaceAndComments();
        // The reset leaves the kind at End, so reaching the end of the text is a success, and
        // further calls give End again.
        tok = Token{};
        tok.line = line_;
        if (pos_ >= text_.size())
            return true;
        const char c = text_[pos_];
        switch (c) {
        case ',': return single(tok, Token::Kind::Comma);
        case '{': return single(tok, Token::Kind::Open);
        case '}': return single(tok, Token::Kind::Close);
        case '*': return single(tok, Token::Kind::Star);
        case ':':
            error = "unexpected ':' at line " + std::to_string(line_);
            return false;
        case '"': {
            const std::size_t end = text_.find('"', pos_ + 1);
            if (end == std::string_view::npos) {
                error = "string starting at line " + std::to_string(line_) + " is not closed";
                return false;
            }
            tok.kind = Token::Kind::String;
            tok.text = text_.substr(pos_ + 1, end - pos_ - 1);
            // Line breaks inside a string are counted after the token has taken its line number: a
            // message about the string names its first line, while later tokens still get the
            // right one.
            for (char ch : tok.text)
                line_ += ch == '\n';
            pos_ = end + 1;
            return true;
        }
        default: break;
        }
        const std::size_t start = pos_;
        // The first character is no space or delimiter at this point, so the word has at least one
        // character and the position moves on.
        while (pos_ < text_.size() && !isDelimiter(text_[pos_]))
            ++pos_;
        tok.text = text_.substr(start, pos_ - start);
        // The colon must follow the name directly: "Vertices:" is a key, while in "Vertices :" the
        // name is a plain word and the lone colon is malformed.
        if (pos_ < text_.size() && text_[pos_] == ':') {
            ++pos_;
            tok.kind = Token::Kind::Key;
        } else {
            tok.kind = Token::Kind::Word;
        }
        return true;
    }

private:
    bool single(Token& tok, Token::Kind kind)
    {
        tok.kind = kind;
        tok.text = text_.substr(pos_, 1);
        ++pos_;
        return true;
    }

    void skipSpaceAndComments()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (isSpace(c)) {
                ++pos_;
            } else if (c == ';') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// The whole word as a number (a leading '+' allowed), or nothing.
template <class T> std::optional<T> parseNumber(std::string_view s)
{
    // from_chars accepts a leading minus but no plus.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping before the end means trailing characters, so "12abc" is no number. A value out of
    // range for T fails as well, as does an empty word.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseInt(std::string_view s) { return parseNumber<std::int64_t>(s); }
std::optional<double> parseDouble(std::string_view s) { return parseNumber<double>(s); }

std::string unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // compare shortens its range at the end of the text, so a cut-off "&quo" is simply copied.
        // The loop's own increment skips the sixth character of the escape.
        if (s.compare(i, 6, "&quot;") == 0) {
            out.push_back('"');
            i += 5;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A bare word: a number, or a letter that writers use for flags ("Y", "N", "T"), kept as that byte.
Property wordProperty(std::string_view w)
{
    // The order decides the type: "7" is an integer and not a one-letter flag, "7.0" a double, and
    // an integer too large for 64 bits falls through to double.
    if (auto i = parseInt(w))
        return Property::int64(*i);
    if (auto d = parseDouble(w))
        return Property::float64(*d);
    if (w.size() == 1)
        return Property::boolean(static_cast<std::uint8_t>(w[0]));
    return Property::string(std::string(w));
}

// Recursive descent over cur_, the one token read ahead. A parse method starts with cur_ on its
// first unread token and, on success, leaves it on the first token it did not consume. Whoever
// detects a failure sets error_; callers just pass the false up, which keeps the first message.
class AsciiParser {
public:
    AsciiParser(std::string_view text, MemoryBudget& budget) : tok_(text), budget_(budget) {}

    bool parse(std::vector<Node>& nodes)
    {
        if (!advance())
            return false;
        return parseList(nodes, 1, false);
    }

    const std::string& error() const { return error_; }

private:
    bool advance() { return tok_.next(cur_, error_); }

    bool fail(const std::string& what)
    {
        error_ = what + " at line " + std::to_string(cur_.line);
        return false;
    }

    // Charges the budget before the memory is used; a refusal becomes a parse error at the current
    // line.
    bool take(std::uint64_t n, const char* what)
    {
        return budget_.take(n) || fail(budget_.reason(what));
    }

    // With closed set, the list must end at its '}', which is consumed here; the top-level list
    // ends at the end of the text instead. The depth starts at 1 and grows by one per block, and
    // its limit bounds the recursion through parseNode.
    bool parseList(std::vector<Node>& nodes, int depth, bool closed)
    {
        if (depth > kMaxNesting)
            return fail("records nest deeper than " + std::to_string(kMaxNesting) + " levels");
        for (;;) {
            switch (cur_.kind) {
            case Token::Kind::End:
                return closed ? fail("missing '}' before the end of the file") : true;
            case Token::Kind::Close:
                if (!closed)
                    return fail("unexpected '}'");
                return advance();
            case Token::Kind::Key: {
                // Binary files give a record name one length byte: a longer one could not be exported.
                if (cur_.text.size() > kMaxRecordName)
                    return fail("record name longer than " + std::to_string(kMaxRecordName) + " bytes");
                if (!take(sizeof(Node) + cur_.text.size(), "a record"))
                    return false;
                Node node(std::string(cur_.text));
                if (!advance() || !parseNode(node, depth))
                    return false;
                // The record joins the list only when its values and children are complete.
                nodes.push_back(std::move(node));
                break;
            }
            default:
                return fail("expected a record name, found '" + std::string(cur_.text) + "'");
            }
        }
    }

    // Collects values until a block opens or a token appears that cannot belong to the record;
    // parseList then judges that token. Commas are just skipped, so their number and position
    // carry no meaning. A block ends the record, so values after its '}' are an error in
    // parseList.
    bool parseNode(Node& node, int depth)
    {
        for (;;) {
            switch (cur_.kind) {
            case Token::Kind::Comma:
                if (!advance())
                    return false;
                break;
            case Token::Kind::String:
                if (!take(sizeof(Property) + cur_.text.size(), "a string"))
                    return false;
                node.properties.push_back(Property::string(unescape(cur_.text)));
                if (!advance())
                    return false;
                break;
            case Token::Kind::Word:
                if (!take(sizeof(Property) + cur_.text.size(), "a value"))
                    return false;
                node.properties.push_back(wordProperty(cur_.text));
                if (!advance())
                    return false;
                break;
            case Token::Kind::Star:
                if (!parseArray(node))
                    return false;
                break;
            case Token::Kind::Open:
                if (!advance())
                    return false;
                return parseList(node.children, depth + 1, true);
            default: // the next record, the end of the enclosing list or of the file
                return true;
            }
        }
    }

    // "*N { a: v, v, ... }": one array property.
    bool parseArray(Node& node)
    {
        if (!advance())
            return false;
        // The declared length is only compared with the count at the end. Nothing is reserved from
        // it, so a huge number costs no memory by itself.
        const auto declared = cur_.kind == Token::Kind::Word ? parseInt(cur_.text) : std::nullopt;
        if (!declared || *declared < 0)
            return fail("array of record '" + node.name + "' has no valid length");
        if (!advance())
            return false;
        if (cur_.kind != Token::Kind::Open)
            return fail("array of record '" + node.name + "' has no '{'");
        if (!advance())
            return false;
        std::vector<std::int64_t> ints;
        std::vector<double> doubles;
        bool allInts = true;
        // The "a:" key may be missing, so "*0 { }" gives an empty integer array.
        if (cur_.kind == Token::Kind::Key) {
            if (cur_.text != "a")
                return fail("array of record '" + node.name + "' holds '" + std::string(cur_.text) + "' instead of 'a:'");
            if (!advance())
                return false;
            while (cur_.kind == Token::Kind::Word || cur_.kind == Token::Kind::Comma) {
                if (cur_.kind == Token::Kind::Word && !take(sizeof(double), "an array"))
                    return false;
                if (cur_.kind == Token::Kind::Word && !addArrayValue(cur_.text, ints, doubles, allInts))
                    return fail("array of record '" + node.name + "' holds '" + std::string(cur_.text) +
                        "', which is not a number");
                if (!advance())
                    return false;
            }
        }
        if (cur_.kind != Token::Kind::Close)
            return fail("array of record '" + node.name + "' is not closed by '}'");
        const std::size_t count = allInts ? ints.size() : doubles.size();
        if (count != static_cast<std::uint64_t>(*declared))
            return fail("array of record '" + node.name + "' declares " + std::to_string(*declared) +
                " values but holds " + std::to_string(count));
        node.properties.push_back(allInts ? Property::int64Array(std::move(ints)) : Property::doubleArray(std::move(doubles)));
        return advance();
    }

    // Values are kept as integers until the first one that is not, then the earlier ones move to
    // doubles. For "1,2.5,3", ints holds 1, then 2.5 turns doubles into {1, 2.5}, and 3 is
    // appended there although it is an integer. Only one of the two lists is in use at a time.
    static bool addArrayValue(std::string_view w, std::vector<std::int64_t>& ints, std::vector<double>& doubles,
        bool& allInts)
    {
        if (allInts) {
            if (auto i = parseInt(w)) {
                ints.push_back(*i);
                return true;
            }
            allInts = false;
            doubles.assign(ints.begin(), ints.end());
            ints.clear();
        }
        auto d = parseDouble(w);
        if (!d)
            return false;
        doubles.push_back(*d);
        return true;
    }

    Tokenizer tok_;
    Token cur_;
    MemoryBudget& budget_;
    std::string error_;
};

// "; FBX 7.4.0 project file" gives 7400.
std::optional<std::uint32_t> versionFromComment(std::string_view text)
{
    const auto at = text.find("; FBX ");
    // The marker counts only near the start of the file, so the same text deep inside a string is
    // not taken for the version.
    if (at == std::string_view::npos || at > 256)
        return std::nullopt;
    std::string_view rest = text.substr(at + 6);
    unsigned parts[3] = {0, 0, 0};
    for (unsigned& part : parts) {
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), part);
        // Parts above 9 would carry into the next digit: 7.10.0 would come out as 8000.
        if (ec != std::errc() || part > 9)
            return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
        if (!rest.empty() && rest.front() == '.')
            rest.remove_prefix(1);
    }
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10;
}

} // namespace

bool looksLikeAscii(std::span<const std::uint8_t> bytes)
{
    // Judges by the first byte after the optional mark and white space; an empty or blank file is
    // not ASCII FBX. Whether the rest parses is left to readAscii.
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        i = 3; // UTF-8 byte order mark
    while (i < bytes.size() && isSpace(static_cast<char>(bytes[i])))
        ++i;
    if (i >= bytes.size())
        return false;
    const char c = static_cast<char>(bytes[i]);
    return c == ';' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool readAscii(std::span<const std::uint8_t> bytes, Document& doc, std::string& error)
{
    MemoryBudget budget(readBudget(bytes.size()));
    return readAscii(bytes, doc, error, budget);
}

bool readAscii(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget)
{
    doc = Document{};
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Left in place, the mark would become part of the first word and hide a record name or
    // comment start.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // This must come before parsing: at a NUL the tokenizer would return an empty word without
    // moving on, and a record's value loop would not end.
    if (text.find('\0') != std::string_view::npos) {
        error = "ASCII FBX file contains a NUL byte";
        return false;
    }
    Document result;
    result.format = FileFormat::Ascii;
    AsciiParser parser(text, budget);
    if (!parser.parse(result.nodes)) {
        error = parser.error();
        return false;
    }
    std::optional<std::uint32_t> version = versionFromComment(text);
    // The header record overrides the comment, which may be absent. Clamping keeps the narrowing
    // from wrapping into the valid range: 4294974696 would otherwise turn into 7400, but becomes
    // 4294967295 and is refused below.
    if (const Node* header = result.node("FBXHeaderExtension"))
        if (const Node* v = header->child("FBXVersion"); v && v->property(0) && v->property(0)->isNumber())
            version = static_cast<std::uint32_t>(std::clamp<std::int64_t>(v->property(0)->toInt(), 0, UINT32_MAX));
    if (!version) {
        error = "not an FBX file: no FBX version found";
        return false;
    }
    if (*version < kMinVersion || *version > kMaxVersion) {
        error = "FBX version " + std::to_string(*version) + " is not supported (7000 to 7999 are)";
        return false;
    }
    result.version = *version;
    // Runs on the finished tree, because the types depend on record names, their parents and value
    // positions.
    assignBinaryTypes(result);
    doc = std::move(result);
    return true;
}

} // namespace fbx
