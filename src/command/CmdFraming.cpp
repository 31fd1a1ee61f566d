/*
 * Moves length-prefixed messages over C streams. readFrame() collects the length and then the body
 * in chunks through readFully(), and its status tells a missing length from a cut-off body;
 * writeFrame() is the counterpart.
 */
#include "CmdFraming.h"

#include <algorithm>
#include <array>

namespace {

// Reads until `size` bytes arrived or the input ended; returns the count read.
size_t readFully(std::FILE* input, char* buffer, size_t size)
{
    size_t total = 0;
    while (total < size) {
        const size_t got = std::fread(buffer + total, 1, size - total, input);
        // fread() may return fewer bytes than asked, so reading goes on; zero means end of input
        // or an error, and both end it here.
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

} // namespace

ReceivedFrame readFrame(std::FILE* input)
{
    ReceivedFrame frame;
    unsigned char length[4];
    if (readFully(input, reinterpret_cast<char*>(length), 4) != 4)
        return frame;
    frame.announced = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16
        | uint32_t(length[3]) << 24;

    // A peer may announce up to 4 GiB; memory follows the bytes that really come, not the announcement.
    std::array<char, 1 << 16> chunk;
    while (frame.payload.size() < frame.announced) {
        // Asking for no more than the rest keeps the next frame's bytes unread: 100000 announced
        // bytes are read as 65536 and then 34464. An announced length of 0 skips the loop and
        // gives a complete, empty frame.
        const size_t wanted = std::min<size_t>(chunk.size(), frame.announced - frame.payload.size());
        const size_t got = readFully(input, chunk.data(), wanted);
        frame.payload.append(chunk.data(), got);
        if (got < wanted) {
            frame.status = FrameStatus::Truncated;
            return frame;
        }
    }
    frame.status = FrameStatus::Complete;
    return frame;
}

bool writeFrame(std::FILE* output, const std::string& body)
{
    const auto size = static_cast<uint32_t>(body.size());
    const unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    const bool written = std::fwrite(length, 1, 4, output) == 4
        && std::fwrite(body.data(), 1, body.size(), output) == body.size();
    // The flush comes first in the condition so that it runs even after a failed write.
    return std::fflush(output) == 0 && written;
}
