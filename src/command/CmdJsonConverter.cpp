/*
 * Turns JSON requests into option and geometry records and writes the replies. decode parses the
 * whole payload, settles the version first and only then fills the caller's records, so a refused
 * version leaves them untouched. Reading goes through FieldReader, where the type of the target
 * field, not the kind of the JSON value, picks the conversion. Result replies are put together as
 * text by hand, while progress and error replies go through the library's serializer.
 */
#include "CmdJsonConverter.h"

#include "CmdJsonNumbers.h"
#include "CmdReplyTypes.h"

#include <boost/json.hpp>

#include <cmath>

namespace json = boost::json;

namespace {

// Strict JSON has no NaN or Infinity; a number that is not finite goes out as null.
json::value finiteOrNull(double number)
{
    if (std::isfinite(number))
        return number;
    return nullptr;
}

// One object of a result reply, written by hand so that every UV goes out as the shortest text that reads
// back as the same double.
void appendResultObject(std::string& out, const CmdGeometry& object)
{
    out += "{\"id\":";
    out += std::to_string(object.id);
    out += ",\"uvVertices\":[";
    // Only x and y of each vertex are written; the third coordinate does not reach the reply.
    for (size_t v = 0; v < object.uvVertices.size(); ++v) {
        out += v == 0 ? "[" : ",[";
        appendJsonNumber(out, object.uvVertices[v].x);
        out += ',';
        appendJsonNumber(out, object.uvVertices[v].y);
        out += ']';
    }
    out += "],\"uvIndices\":[";
    // Declared outside both loops because the corners of all polygons form one flat list: polygons
    // {0,1,2} and {2,1,3} give [0,1,2,2,1,3]. An empty polygon then adds no stray comma.
    bool first = true;
    for (const auto& polygon : object.resultUVIndices) {
        for (uint32_t index : polygon) {
            if (!first)
                out += ',';
            out += std::to_string(index);
            first = false;
        }
    }
    out += "]}";
}

// Stores converted values of the keys that a JSON object has; absent keys leave their field as it is.
class FieldReader {
public:
    explicit FieldReader(const json::object& source) : source(source) {}

    void uint32(json::string_view key, uint32_t& field) const
    {
        // A key that is present with null counts as present: the field becomes 0 and loses its
        // default.
        if (const json::value* v = source.if_contains(key))
            field = CmdJsonConverter::getValueAsUint32(*v);
    }
    void number(json::string_view key, double& field) const
    {
        if (const json::value* v = source.if_contains(key))
            field = CmdJsonConverter::getValueAsDouble(*v);
    }
    void flag(json::string_view key, bool& field) const
    {
        if (const json::value* v = source.if_contains(key))
            field = CmdJsonConverter::getValueAsBool(*v);
    }
    void text(json::string_view key, std::string& field) const
    {
        if (const json::value* v = source.if_contains(key))
            field = CmdJsonConverter::getValueAsString(*v);
    }
    void vertices(json::string_view key, std::vector<SimpleLibVertex>& field) const
    {
        // A value that is not an array leaves the list as it was, unlike the scalar readers, which
        // overwrite their field.
        if (const json::value* v = source.if_contains(key))
            CmdJsonConverter::decodeVectorVert(field, *v);
    }
    void indices(json::string_view key, std::vector<uint32_t>& field) const
    {
        if (const json::value* v = source.if_contains(key))
            CmdJsonConverter::decodeVectorUInt(field, *v);
    }

private:
    // Held by reference, so the JSON object must outlive the reader. The decode functions keep to
    // this by making the reader a local.
    const json::object& source;
};

} // namespace

// A version that is missing, not an array or shorter than three parts reads as 0, 0, 0 and still
// succeeds, which leaves the verdict to checkVersion. Parts after the third are ignored.
bool CmdJsonConverter::decodeVersion(const json::object& request, uint32_t version[3], std::string& error)
{
    version[0] = version[1] = version[2] = 0;
    const json::value* value = request.if_contains("version");
    const json::array* parts = value != nullptr ? value->if_array() : nullptr;
    if (parts == nullptr || parts->size() < 3)
        return true;
    for (size_t i = 0; i < 3; ++i) {
        json::error_code ec;
        // Strict, unlike the field conversions: 2 and 2.0 pass, while 2.5, -1, a string or a value
        // beyond 32 bits sets ec and fails the request.
        version[i] = (*parts)[i].to_number<uint32_t>(ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}

// Fields whose keys are absent keep what the caller put in options, so the caller decides the
// defaults.
void CmdJsonConverter::decodeOptions(const json::object& request, CmdOptions& options)
{
    const FieldReader read(request);
    read.uint32("width", options.width);
    read.uint32("height", options.height);
    read.uint32("packMode", options.packMode);
    read.number("padding", options.padding);
    read.flag("useDensity", options.useDensity);
    read.number("density", options.density);
    read.flag("combine", options.combine);
    read.flag("rescale", options.rescale);
    read.flag("preRotate", options.preRotate);
    read.flag("fullRotation", options.fullRotation);
    read.uint32("rotation", options.rotation);
    read.uint32("tilesX", options.tilesX);
    read.uint32("tilesY", options.tilesY);
}

// The option keys are not nested: decodeObjects passes the same JSON object that holds the id and
// the vertex lists.
void CmdJsonConverter::decodeObjOptions(const json::object& object, CmdObjOptions& options)
{
    const FieldReader read(object);
    read.uint32("unwrapMode", options.unwrapMode);  // kept as sent: no mapping in this form
    read.number("stretch", options.stretch);
    read.number("hardAngle", options.hardAngle);
    read.flag("keepSeams", options.keepSeams);
    read.flag("cutConcave", options.cutConcave);
    read.number("angleConcave", options.angleConcave);
    read.flag("cutConvex", options.cutConvex);
    read.number("angleconvex", options.angleconvex);
    read.flag("cutHoles", options.cutHoles);
}

void CmdJsonConverter::decodeObjects(const json::object& request, std::vector<CmdGeometry>& objects)
{
    const json::value* list = request.if_contains("objects");
    // Without an array under "objects" the caller's list stays untouched; an empty array does
    // clear it.
    if (list == nullptr || !list->is_array())
        return;
    objects.clear();
    for (const json::value& element : list->get_array()) {
        const json::object* source = element.if_object();
        // Elements that are not objects are skipped, not stored as blanks, so later ones move up:
        // an object, a 5 and another object give two records.
        if (source == nullptr)
            continue;
        const FieldReader read(*source);
        // A fresh record per element, so absent keys get the defaults and nothing carries over
        // from the element before.
        CmdGeometry object;
        read.uint32("id", object.id);
        // The name is stored as JSON text: "Cube" becomes six characters, with its quotes.
        read.text("name", object.name);
        read.vertices("geoVertices", object.geoVertices);
        read.vertices("uvVertices", object.uvVertices);
        read.indices("geoIndices", object.geoIndices);
        read.indices("uvIndices", object.uvIndices);
        read.indices("polygons", object.polygons);
        read.indices("pinned", object.pinned);
        read.indices("customSeams", object.customSeams);
        decodeObjOptions(*source, object.options);
        objects.push_back(std::move(object));
    }
}

// Returns false with the reason in error. An exception, for example from a failed allocation, can
// come after some fields are written, so options and objects may be partly filled on failure.
bool CmdJsonConverter::decode(const std::string& payload, CmdOptions& options, std::vector<CmdGeometry>& objects,
                              std::string& error) const
{
    try {
        json::error_code ec;
        const json::value document = parseJsonExactly(payload, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        const json::object* request = document.if_object();
        // Well-formed JSON with another root, such as [1,2], parses without an error and is turned
        // away here.
        if (request == nullptr) {
            error = "Invalid JSON structure";
            return false;
        }
        // Left uninitialized because decodeVersion zeroes all three parts before anything else.
        uint32_t version[3];
        if (!decodeVersion(*request, version, error))
            return false;
        if (!checkVersion(version[0], version[1], version[2], error))
            return false;
        decodeOptions(*request, options);
        decodeObjects(*request, objects);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The reply has the shape {"type":0,"objects":[...],"coverage":0.5,"density":100}. A coverage or
// density that is not finite is written as null, so the text stays valid JSON.
std::string CmdJsonConverter::encode(const std::vector<CmdGeometry>& objects, double coverage, double density) const
{
    std::string out = "{\"type\":" + std::to_string(cmdreply::result) + ",\"objects\":[";
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0)
            out += ',';
        appendResultObject(out, objects[i]);
    }
    out += "],\"coverage\":";
    appendJsonNumber(out, coverage);
    out += ",\"density\":";
    appendJsonNumber(out, density);
    out += '}';
    return out;
}

std::string CmdJsonConverter::encodeProgress(double progress) const
{
    json::object reply;
    reply["type"] = cmdreply::progress;
    reply["progress"] = finiteOrNull(progress);
    return json::serialize(reply);
}

std::string CmdJsonConverter::encodeError(const std::string& error) const
{
    json::object reply;
    reply["type"] = cmdreply::error;
    // Stored as a JSON string, so the serializer escapes quotes, backslashes and control
    // characters in the message.
    reply["message"] = error;
    return json::serialize(reply);
}
