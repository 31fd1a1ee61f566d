#pragma once

// Base64, the form of raw bytes in ASCII FBX files.

#include <optional>
#include <string>
#include <string_view>

namespace fbx {

std::string base64Encode(std::string_view bytes);
// Nothing when the text is not base64.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace fbx
