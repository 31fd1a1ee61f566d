#pragma once

#include "CmdConverter.h"

#include <boost/json/fwd.hpp>

// The JSON message form: one UTF-8 JSON object per message. Values of unexpected kinds are converted,
// never rejected (see the getValueAs* functions); only the version and the JSON syntax can fail.
class CmdJsonConverter : public CmdConverter {
public:
    std::string encode(const std::vector<CmdGeometry>& objects, double coverage, double density) const override;
    std::string encodeProgress(double progress) const override;
    std::string encodeError(const std::string& error) const override;
    bool decode(const std::string& payload, CmdOptions& options, std::vector<CmdGeometry>& objects,
                std::string& error) const override;

    // Conversions of any JSON value; they never fail. Doubles are truncated toward zero, saturating at
    // the signed 64-bit range (NaN gives 0), before their low 32 bits are taken.
    static uint32_t getValueAsUint32(const boost::json::value& value);
    static double getValueAsDouble(const boost::json::value& value);
    static bool getValueAsBool(const boost::json::value& value);
    // The value's JSON text: a string comes back in quotes, with escapes.
    static std::string getValueAsString(const boost::json::value& value);

    static void decodeVertex(SimpleLibVertex& vertex, const boost::json::value& value);
    static void decodeVectorVert(std::vector<SimpleLibVertex>& list, const boost::json::value& value);
    static void decodeVectorUInt(std::vector<uint32_t>& list, const boost::json::value& value);

private:
    static bool decodeVersion(const boost::json::object& request, uint32_t version[3], std::string& error);
    static void decodeOptions(const boost::json::object& request, CmdOptions& options);
    static void decodeObjects(const boost::json::object& request, std::vector<CmdGeometry>& objects);
    static void decodeObjOptions(const boost::json::object& object, CmdObjOptions& options);
};
