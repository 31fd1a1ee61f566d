#pragma once
// Hand-written matchers for the engine texts that the message rewriting turns into user texts. Each one
// answers exactly what a full match of its pattern would (any byte but a line feed or a carriage return
// may stand where the pattern allows "anything"), in one linear pass and without recursion, so texts of
// any length and content are safe.

#include <cstdint>
#include <optional>
#include <string_view>

namespace message_patterns {

// The three parts of a matched text. For the object texts: the fixed lead, the decimal run that names the
// object (possibly empty) and what follows it. For the density summary: the text before the density, the
// density text between the two marks, and the text after it.
struct Match {
    std::string_view head;
    std::string_view number;
    std::string_view tail;
};

// "Object " + digits + ":" + anything. The tail starts with the colon.
std::optional<Match> matchObjectPrefix(std::string_view text);

// "Packing failed: No uv data provided for object " + digits + anything.
std::optional<Match> matchPackMissingUV(std::string_view text);

// "Unwrapping failed for object " + digits + anything.
std::optional<Match> matchUnwrappingFailed(std::string_view text);

// anything + "ρ" + anything + "ρ" + anything; the last two marks delimit the density.
std::optional<Match> matchDensityMarks(std::string_view text);

// Reads a decimal object index. Throws std::invalid_argument for an empty run and std::out_of_range for a
// number beyond 32 bits.
std::uint32_t readObjectIndex(std::string_view digits);

// Reads a finite floating-point number, allowing blanks around it. Throws std::invalid_argument when the
// text is not exactly one number and std::out_of_range when it does not fit a double.
double readDensity(std::string_view text);

} // namespace message_patterns
