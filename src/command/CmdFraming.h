#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Every message in either direction is a frame: a 4-byte little-endian body length, then the body.

enum class FrameStatus {
    Complete,   // the whole body arrived
    NoLength,   // the input ended before the 4 length bytes were complete; the payload is empty
    Truncated,  // the input ended inside the body; the payload holds what arrived
};

struct ReceivedFrame {
    FrameStatus status = FrameStatus::NoLength;
    uint32_t announced = 0;  // the length the frame announced
    std::string payload;     // the bytes that actually arrived
};

// Reads one frame. The buffer grows only with the bytes that arrive, whatever length is announced.
// Nothing after the frame is read.
ReceivedFrame readFrame(std::FILE* input);

// Writes one frame (length taken modulo 2^32) and flushes. False when the stream refused the bytes.
bool writeFrame(std::FILE* output, const std::string& body);
