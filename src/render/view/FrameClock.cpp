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
    const bool slow = rawSeconds > longestFrame;
    const bool slowAgain = slow && previousSlow;
    previousSlow = slow;
    if (!slow)
        return rawSeconds;
    // One slow frame is a stall; slow frames in a row are a slow renderer, whose fade must still end.
    return slowAgain ? longestFrame : 0.f;
}
