#pragma once
// Numbers of the JSON form that come back bit-exact: UVs a request sends and the reply keeps must be the
// same doubles on both sides.

#include <boost/json/error.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

// Parses JSON text like boost::json::parse, but turns every number with a fraction or an exponent into the
// nearest double (std::from_chars); the library's own conversion can be one unit in the last place off.
// A number beyond the double range keeps the library's value (an infinity or zero).
boost::json::value parseJsonExactly(std::string_view text, boost::json::error_code& ec);

// Appends the shortest text that reads back as the same double (std::to_chars); null for a value that is not
// finite, which strict JSON cannot spell.
void appendJsonNumber(std::string& out, double value);
