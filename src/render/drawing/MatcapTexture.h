#pragma once

#include <quilm3d/RenderTexture.h>
#include <quilm3d/Texture.h>

#include <memory>
#include <string>
#include <vector>

namespace gl {

// The active look texture that the matcap and checker looks sample: the decoded image (named by its
// path) and the GPU texture made from it. renderTexture stays empty when the image could not be
// decoded, and the looks then sample no texture (black) rather than a texture without a format.
struct MatcapTexture {
    std::shared_ptr<quilm3d::Texture> texture;
    std::unique_ptr<quilm3d::RenderTexture> renderTexture;
};

// Decodes the bytes under the path as name; empty bytes log a warning and leave the image empty.
MatcapTexture loadMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path);
// From a file (relative paths against the application folder); a missing file logs a warning.
MatcapTexture loadMatcapTexture(const std::string& path);

// The matcap look with ambient occlusion (overlay bits kept), showing the image of the bytes.
void switchMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path);
// Replaces the image only; the display flags are not touched.
void switchMatcapTexture(const std::string& path);
void loadDefaultMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path);
void loadDefaultMatcapTexture(const std::string& path);

MatcapTexture& getActiveMatcap();
std::string getActiveMatcapPath();

} // namespace gl
