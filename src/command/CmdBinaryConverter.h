#pragma once

#include "CmdConverter.h"

#include <cstddef>

// The compact binary message form: little-endian, unaligned u32, f64 and u8 fields. Every read is
// bounds-checked against the received bytes, and no list is sized beyond what the rest can hold.
class CmdBinaryConverter : public CmdConverter {
public:
    std::string encode(const std::vector<CmdGeometry>& objects, double coverage, double density) const override;
    std::string encodeProgress(double progress) const override;
    std::string encodeError(const std::string& error) const override;
    bool decode(const std::string& payload, CmdOptions& options, std::vector<CmdGeometry>& objects,
                std::string& error) const override;

    // Decoding steps; each advances `position` and throws std::runtime_error with the short-payload
    // text when a value would run past the end of `payload`.
    static CmdOptions decodeOptions(const std::string& payload, size_t& position);
    static CmdObjOptions decodeObjOptions(const std::string& payload, size_t& position);
    static void decodeObject(const std::string& payload, size_t& position, CmdGeometry& object);
    static std::string decodeString(const std::string& payload, size_t& position, size_t length);
};
