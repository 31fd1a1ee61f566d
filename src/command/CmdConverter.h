#pragma once

#include "CmdRecords.h"

#include <memory>
#include <string>
#include <vector>

// One message form of the command mode: decodes a request body into options and objects and encodes
// the replies (result, progress, error) into message bodies. The length framing is the handler's.
class CmdConverter {
public:
    virtual ~CmdConverter() = default;

    virtual std::string encode(const std::vector<CmdGeometry>& objects, double coverage, double density) const = 0;
    virtual std::string encodeProgress(double progress) const = 0;
    virtual std::string encodeError(const std::string& error) const = 0;
    // False on failure, with the reason in `error`; options and objects may then be partly filled.
    virtual bool decode(const std::string& payload, CmdOptions& options, std::vector<CmdGeometry>& objects,
                        std::string& error) const = 0;

    // JSON for Json, binary for any other value.
    static std::unique_ptr<CmdConverter> makeConverter(CmdConverterType type);

    // True when the request names our command interface exactly; otherwise writes the mismatch text.
    static bool checkVersion(uint32_t major, uint32_t minor, uint32_t patch, std::string& error);
};
