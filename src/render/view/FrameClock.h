#pragma once

#include <cstdint>

// The frame time that drives the view fade. A frame that comes more than 0.1 s after the previous one
// (a stall, a hidden window) counts as 0 s, not as 0.1 s, so a stall never jumps the fade forward. A
// long frame after another long one is a renderer slower than ten frames a second, not a stall: it
// counts as 0.1 s, or such a renderer would never finish a fade.
class FrameClock {
public:
    static constexpr float longestFrame = 0.1f; // seconds

    // Seconds since the previous tick, limited as above; the first tick gives 0.
    float tick(std::uint64_t nowUsec);
    // The last tick's seconds without the limit.
    float lastRawSeconds() const { return rawSeconds; }

private:
    std::uint64_t previousUsec = 0;
    bool started = false;
    bool previousWasLong = false;
    float rawSeconds = 0.f;
};
