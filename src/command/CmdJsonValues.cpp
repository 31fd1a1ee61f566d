// Conversions of JSON values of any kind into the record fields of the JSON message form.
#include "CmdJsonConverter.h"

#include <boost/json.hpp>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

namespace json = boost::json;

namespace {

// Truncates toward zero into the signed 64-bit range, saturating; NaN gives 0. A plain cast would be
// undefined for NaN and for values outside the range.
int64_t truncateSaturated(double value)
{
    // Must come first: NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    // The bound is 2^63, one above INT64_MAX, which a double cannot hold exactly; hence >= here.
    // The lower bound -2^63 does fit, hence the plain < there.
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// The text up to its first zero character, as the C library's number parsers see it.
std::string numberText(const json::string& text) { return std::string(text.c_str()); }

uint32_t stringAsUint32(const json::string& text)
{
    try {
        // Reads leading digits and ignores the rest: "12abc" gives 12 and "1e3" gives 1. A minus
        // wraps, so "-1" gives 4294967295.
        return static_cast<uint32_t>(std::stoul(numberText(text), nullptr, 10));
    } catch (const std::logic_error&) {
        // Covers both failures of stoul, no digits at all and a value out of range.
        return 0;
    }
}

double stringAsDouble(const json::string& text)
{
    long double parsed = 0.0L;
    try {
        // Trailing text is ignored here too: "1.5px" gives 1.5. "1e400" ends as 0 whether or not
        // long double can hold it, through the check below or through the exception.
        parsed = std::stold(numberText(text));
    } catch (const std::logic_error&) {
        return 0.0;
    }
    // Narrowing a finite value beyond the double range is undefined; it counts as out of range.
    if (std::isfinite(parsed) && std::fabs(parsed) > static_cast<long double>(DBL_MAX))
        return 0.0;
    return static_cast<double>(parsed);
}

} // namespace

// Integers keep their low 32 bits: -1 gives 4294967295 and 4294967297 gives 1. A double is
// truncated first, so -1.5 acts like -1. Null, arrays and objects give 0.
uint32_t CmdJsonConverter::getValueAsUint32(const json::value& value)
{
    switch (value.kind()) {
    case json::kind::bool_:
        return value.get_bool() ? 1 : 0;
    case json::kind::int64:
        return static_cast<uint32_t>(value.get_int64());
    case json::kind::uint64:
        return static_cast<uint32_t>(value.get_uint64());
    case json::kind::double_:
        return static_cast<uint32_t>(truncateSaturated(value.get_double()));
    case json::kind::string:
        return stringAsUint32(value.get_string());
    default:
        return 0;
    }
}

double CmdJsonConverter::getValueAsDouble(const json::value& value)
{
    switch (value.kind()) {
    case json::kind::bool_:
        return value.get_bool() ? 1.0 : 0.0;
    case json::kind::int64:
        // Integers beyond 2^53 in magnitude may be rounded to a neighbouring double.
        return static_cast<double>(value.get_int64());
    case json::kind::uint64:
        return static_cast<double>(value.get_uint64());
    case json::kind::double_:
        return value.get_double();
    case json::kind::string:
        return stringAsDouble(value.get_string());
    default:
        return 0.0;
    }
}

bool CmdJsonConverter::getValueAsBool(const json::value& value)
{
    switch (value.kind()) {
    case json::kind::bool_:
        return value.get_bool();
    case json::kind::int64:
        return value.get_int64() != 0;
    case json::kind::uint64:
        return value.get_uint64() != 0;
    case json::kind::double_:
        return value.get_double() != 0.0;  // NaN counts as true
    case json::kind::string:
        // Only emptiness counts, so the strings "false" and "0" are true.
        return !value.get_string().empty();
    case json::kind::array:
        return !value.get_array().empty();
    case json::kind::object:
        return !value.get_object().empty();
    default:
        return false;
    }
}

std::string CmdJsonConverter::getValueAsString(const json::value& value) { return json::serialize(value); }

// Missing coordinates become 0 and extra ones are ignored: [0.5,0.25] gives (0.5, 0.25, 0), so UVs
// can be sent as pairs. A value that is not an array leaves the vertex as it was.
void CmdJsonConverter::decodeVertex(SimpleLibVertex& vertex, const json::value& value)
{
    const json::array* coordinates = value.if_array();
    if (coordinates == nullptr)
        return;
    const auto coordinate = [&](size_t i) { return i < coordinates->size() ? getValueAsDouble((*coordinates)[i]) : 0.0; };
    vertex = SimpleLibVertex{coordinate(0), coordinate(1), coordinate(2)};
}

void CmdJsonConverter::decodeVectorVert(std::vector<SimpleLibVertex>& list, const json::value& value)
{
    const json::array* elements = value.if_array();
    if (elements == nullptr)
        return;
    // One slot per element, even for elements that are not arrays, so that indices into the list
    // still match the request. In a list that was empty before, such a slot stays (0, 0, 0).
    list.resize(elements->size());
    for (size_t i = 0; i < elements->size(); ++i)
        decodeVertex(list[i], (*elements)[i]);
}

void CmdJsonConverter::decodeVectorUInt(std::vector<uint32_t>& list, const json::value& value)
{
    const json::array* elements = value.if_array();
    if (elements == nullptr)
        return;
    // The count matches the JSON array; an element without a numeric meaning, such as null,
    // becomes 0 and is not dropped.
    list.resize(elements->size());
    for (size_t i = 0; i < elements->size(); ++i)
        list[i] = getValueAsUint32((*elements)[i]);
}
