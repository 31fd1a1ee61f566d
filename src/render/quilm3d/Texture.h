#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace quilm3d {

// A decoded image in memory, 8 bits per channel, rows bottom-up (flipped on load, as OpenGL wants them).
// Grey-and-alpha images are widened to 4 channels, since OpenGL has no two-channel colour format that
// samples as grey.
class Texture {
public:
    // Both loads keep the previous pixels when decoding fails; the failure is logged.
    bool loadFromFile(const std::string& path);
    bool loadFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& name);

    const std::string& getPath() const { return path; }
    const std::string& getType() const { return type; }
    void setType(const std::string& tag) { type = tag; }
    const std::uint8_t* getImageData() const { return imageData.get(); }
    glm::ivec2 getResolution() const { return resolution; }
    int getNumChannels() const { return numChannels; }
    bool isLoaded() const { return loaded; }
    bool isLoadedFromMemory() const { return loadedFromMemory; }

    // Quarter turns of a square image in place; other images stay as they are.
    void rotateCW();
    void rotateCCW();

private:
    struct ImageFree {
        void operator()(std::uint8_t* pixels) const;
    };
    using Pixels = std::unique_ptr<std::uint8_t, ImageFree>;

    // Decodes through the image library's header query and load calls; false when either fails.
    template <typename Info, typename Load>
    bool decode(Info info, Load load);
    void keep(Pixels pixels, glm::ivec2 size, int channels);
    template <typename MovePixel>
    void rotate(MovePixel target);

    Pixels imageData;
    std::string path;
    std::string type;
    glm::ivec2 resolution{0};
    int numChannels = 0;
    bool loaded = false;
    bool loadedFromMemory = false;
};

} // namespace quilm3d
