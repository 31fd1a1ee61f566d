#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reading the update server's reply: "w<digits and points>m<digits and points>", nothing around it,
// and the version text "major.minor.patch". Plain scanners, linear in the input.
namespace updatereply {

// The run after "m", or nothing when the body has another form.
std::optional<std::string_view> offeredVersion(std::string_view body);

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

// Three decimal numbers separated by points, each non-empty and within 32 bits; else nothing.
std::optional<Version> parseVersion(std::string_view text);

} // namespace updatereply
