#pragma once

#include <cstdint>

// The reply types of the command protocol, the same in its binary and JSON forms.
namespace cmdreply {
inline constexpr std::uint32_t result = 0;
inline constexpr std::uint32_t progress = 1;
inline constexpr std::uint32_t error = 2;
} // namespace cmdreply
