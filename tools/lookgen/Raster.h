#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// An 8-bit image in memory, rows top to bottom, channels interleaved.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;

    Raster(int w, int h, int c) : width(w), height(h), channels(c), pixels(std::size_t(w) * h * c, 0) {}

    // Stores a colour in 0..1 per channel; the fourth component is used only by 4-channel images.
    void set(int x, int y, const glm::vec4& colour);
};

// Quantises 0..1 to a byte with round-half-up, the same on every compiler.
std::uint8_t toByte(float value);

// Linear light to the 2.2 display curve used by every look image.
glm::vec3 toDisplay(const glm::vec3& linear);
glm::vec3 toLinear(const glm::vec3& display);

// Fills an RGBA image from a coverage function sampled on an n x n grid per pixel. The function gets
// the sample position in [-1, 1] (x right, y up) and returns a straight-alpha colour.
Raster renderSupersampled(int size, int n, const std::function<glm::vec4(float, float)>& shade);

// Writes a PNG with fixed settings so that equal pixels give equal bytes. Throws on failure.
void writePng(const Raster& image, const std::filesystem::path& path);

// The minimal-standard generator with a fixed seed, turned into floats by our own rule so that
// every standard library gives the same sequence.
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state(seed % 2147483647u ? seed % 2147483647u : 1u) {}
    float next01();

private:
    std::uint64_t state;
};
