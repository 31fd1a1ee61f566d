/*
 * Parses JSON text into a value tree and prints doubles as JSON numbers. The library's parser
 * reports each piece of the text to ExactNumberHandler, which pushes finished items onto a value
 * stack; the end of an array or object folds its children into one item, until only the root is
 * left to release. Numbers take a detour: their text may arrive in pieces, which are gathered so
 * that a double can be converted again from its complete spelling.
 */
#include "CmdJsonNumbers.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace json = boost::json;

namespace {

// Builds the value like the library's parser does, keeping the text of each number for an exact conversion.
class ExactNumberHandler {
public:
    // basic_parser requires these four limits of its handler and reports an error when the input
    // exceeds one.
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    // Needs a reset before the first push, and may be released only after a complete document.
    json::value_stack stack;

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_object_begin(json::error_code&) { return true; }
    bool on_object_end(std::size_t n, json::error_code&)
    {
        // Folds the top n key and value pairs into one object; an empty object has n = 0.
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(json::error_code&) { return true; }
    bool on_array_end(std::size_t n, json::error_code&)
    {
        stack.push_array(n);
        return true;
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code&)
    {
        // Characters pushed here wait on the stack until push_key or push_string joins them with
        // the last piece.
        stack.push_chars(s);
        return true;
    }
    bool on_key(json::string_view s, std::size_t, json::error_code&)
    {
        stack.push_key(s);
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, json::error_code&)
    {
        stack.push_chars(s);
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code&)
    {
        stack.push_string(s);
        return true;
    }
    bool on_number_part(json::string_view s, json::error_code&)
    {
        number.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, json::string_view s, json::error_code&)
    {
        // "-0" is the one integer text whose sign an integer loses; as a double it keeps it.
        const bool negativeZero = i == 0 && ((!number.empty() && number.front() == '-') ||
                                             (number.empty() && !s.empty() && s.front() == '-'));
        // Cleared after the sign check, which reads it, and before the next number, whose text
        // would otherwise be appended to this one.
        number.clear();
        if (negativeZero)
            stack.push_double(-0.0);
        else
            stack.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, json::string_view, json::error_code&)
    {
        number.clear();
        stack.push_uint64(u);
        return true;
    }
    bool on_double(double d, json::string_view s, json::error_code&)
    {
        // The last piece comes with this call: "0." gathered earlier and "1" now make "0.1".
        number.append(s.data(), s.size());
        double exact = 0.0;
        const char* first = number.data();
        const char* last = first + number.size();
        // from_chars takes no leading plus, and JSON allows none; a minus it reads itself.
        const auto [end, failure] = std::from_chars(first, last, exact);
        // The parser's own d stays in use unless the whole text converted: 1e999 is out of range
        // for from_chars, so d is kept.
        stack.push_double(failure == std::errc() && end == last ? exact : d);
        number.clear();
        return true;
    }
    bool on_bool(bool b, json::error_code&)
    {
        stack.push_bool(b);
        return true;
    }
    bool on_null(json::error_code&)
    {
        stack.push_null();
        return true;
    }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    // The pieces of the number being read; empty between numbers.
    std::string number;
};

} // namespace

json::value parseJsonExactly(std::string_view text, json::error_code& ec)
{
    json::basic_parser<ExactNumberHandler> parser{json::parse_options()};
    parser.handler().stack.reset(json::storage_ptr());
    // The false says that no more input follows, so a text cut off in the middle is an error
    // instead of a wait for the rest.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    // write_some stops after one complete document without complaint, so "{} x" is caught only by
    // comparing the lengths.
    if (!ec && used < text.size())
        ec = json::error::extra_data;
    if (ec)
        return nullptr;
    return parser.handler().stack.release();
}

void appendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so to_chars cannot run out of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero; result.ptr marks the end.
    out.append(buffer, result.ptr);
}
