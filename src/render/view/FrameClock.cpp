/*
 * Turns timestamps into frame times, using the time and the long-frame flag that the previous tick
 * left behind.
 */
#include "FrameClock.h"

float FrameClock::tick(std::uint64_t nowUsec)
{
    if (!started) {
        started = true;
        previousUsec = nowUsec;
    }
    // A clock that went backwards gives 0, not a huge unsigned difference.
    const std::uint64_t elapsed = nowUsec >= previousUsec ? nowUsec - previousUsec : 0;
    previousUsec = nowUsec;
    rawSeconds = static_cast<float>(static_cast<double>(elapsed) * 0.000001);
    // Gaps of 0.5, 0.5 and 0.016 s give 0, 0.1 and 0.016 s.
    const bool isLong = rawSeconds > longestFrame;
    const bool slowRenderer = isLong && previousWasLong;
    previousWasLong = isLong;
    if (slowRenderer)
        return longestFrame;
    return isLong ? 0.f : rawSeconds;
}
