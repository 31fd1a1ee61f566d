/*
 * Plays the host's side of the command protocol: encodes options and geometry as a binary or JSON
 * request, parses replies of both forms into one Reply type, and builds test meshes. The binary
 * writers append little-endian fields to a string and Reader takes them back in the same order,
 * throwing when bytes run out; there are no field tags, so order alone gives a value its meaning.
 * The mesh builders make geometry that either request function can send, and packedArea measures
 * the UVs that come back in a reply.
 */
#include "CmdTestMessages.h"

#include "CmdJsonNumbers.h"

#include <boost/json.hpp>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace json = boost::json;

namespace cmdtest {

namespace {

// Lowest byte first, whatever the machine's byte order: 258 goes out as 02 01 00 00.
void putU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void putF64(std::string& out, double value)
{
    // The bit pattern is sent, so NaN, infinities and the sign of zero survive unchanged.
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>(bits >> (8 * i)));
}

void putFlag(std::string& out, bool value) { out.push_back(value ? 1 : 0); }

void putIndices(std::string& out, const std::vector<uint32_t>& list)
{
    putU32(out, static_cast<uint32_t>(list.size()));
    for (uint32_t value : list)
        putU32(out, value);
}

// Cursor over a string it refers to but does not own, so the string must outlive it. position
// never passes body.size(), which keeps the unsigned subtraction in the length checks from
// wrapping round.
class Reader {
public:
    explicit Reader(const std::string& body) : body(body) {}

    // Takes up to 8 bytes as one little-endian number; the cast to unsigned char keeps bytes from
    // 0x80 up from being sign-extended over the higher ones.
    uint64_t take(size_t size)
    {
        if (body.size() - position < size)
            throw std::runtime_error("reply ends early");
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= uint64_t(static_cast<unsigned char>(body[position + i])) << (8 * i);
        position += size;
        return value;
    }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    double f64() { return std::bit_cast<double>(take(8)); }
    std::string bytes(size_t size)
    {
        if (body.size() - position < size)
            throw std::runtime_error("reply ends early");
        position += size;
        return body.substr(position - size, size);
    }
    bool atEnd() const { return position == body.size(); }

private:
    const std::string& body;
    size_t position = 0;
};

json::array vertexArray(const std::vector<SimpleLibVertex>& list, bool withZ)
{
    json::array out;
    for (const SimpleLibVertex& v : list) {
        if (withZ)
            out.push_back(json::array{v.x, v.y, v.z});
        else
            out.push_back(json::array{v.x, v.y});
    }
    return out;
}

json::array indexArray(const std::vector<uint32_t>& list) { return json::array(list.begin(), list.end()); }

double number(const json::value& value)
{
    // A null reads as NaN, as JSON has no number for it.
    if (value.is_null())
        return std::nan("");
    return value.to_number<double>();
}

} // namespace

std::string binaryRequest(const CmdOptions& options, const std::vector<CmdGeometry>& objects, Version version)
{
    std::string out;
    for (uint32_t part : version)
        putU32(out, part);
    putU32(out, options.width);
    putU32(out, options.height);
    putU32(out, options.packMode);
    putF64(out, options.padding);
    putFlag(out, options.useDensity);
    putF64(out, options.density);
    putFlag(out, options.combine);
    putFlag(out, options.rescale);
    putFlag(out, options.preRotate);
    putFlag(out, options.fullRotation);
    putU32(out, options.rotation);
    putU32(out, options.tilesX);
    putU32(out, options.tilesY);
    putU32(out, static_cast<uint32_t>(objects.size()));
    for (const CmdGeometry& object : objects) {
        putU32(out, object.id);
        putU32(out, static_cast<uint32_t>(object.name.size()));
        out += object.name;
        const CmdObjOptions& o = object.options;
        putU32(out, o.unwrapMode);
        putF64(out, o.stretch);
        putF64(out, o.hardAngle);
        putFlag(out, o.keepSeams);
        putFlag(out, o.cutConcave);
        putF64(out, o.angleConcave);
        putFlag(out, o.cutConvex);
        putF64(out, o.angleconvex);
        putFlag(out, o.cutHoles);
        putU32(out, static_cast<uint32_t>(object.geoVertices.size()));
        for (const SimpleLibVertex& v : object.geoVertices) {
            putF64(out, v.x);
            putF64(out, v.y);
            putF64(out, v.z);
        }
        putU32(out, static_cast<uint32_t>(object.uvVertices.size()));
        // UVs travel as two values; the z of the shared vertex type is left out.
        for (const SimpleLibVertex& v : object.uvVertices) {
            putF64(out, v.x);
            putF64(out, v.y);
        }
        putIndices(out, object.geoIndices);
        putIndices(out, object.uvIndices);
        putIndices(out, object.polygons);
        putIndices(out, object.pinned);
        // The count is of pairs, while the indices follow one by one: 6 values are announced as 3.
        putU32(out, static_cast<uint32_t>(object.customSeams.size() / 2));
        for (uint32_t value : object.customSeams)
            putU32(out, value);
    }
    return out;
}

std::string jsonRequest(const CmdOptions& options, const std::vector<CmdGeometry>& objects, Version version)
{
    json::object request;
    request["version"] = json::array{version[0], version[1], version[2]};
    request["width"] = options.width;
    request["height"] = options.height;
    request["packMode"] = options.packMode;
    request["padding"] = options.padding;
    request["useDensity"] = options.useDensity;
    request["density"] = options.density;
    request["combine"] = options.combine;
    request["rescale"] = options.rescale;
    request["preRotate"] = options.preRotate;
    request["fullRotation"] = options.fullRotation;
    request["rotation"] = options.rotation;
    request["tilesX"] = options.tilesX;
    request["tilesY"] = options.tilesY;
    json::array list;
    for (const CmdGeometry& object : objects) {
        json::object o;
        o["id"] = object.id;
        o["name"] = object.name;
        o["geoVertices"] = vertexArray(object.geoVertices, true);
        o["uvVertices"] = vertexArray(object.uvVertices, false);
        o["geoIndices"] = indexArray(object.geoIndices);
        o["uvIndices"] = indexArray(object.uvIndices);
        o["polygons"] = indexArray(object.polygons);
        o["pinned"] = indexArray(object.pinned);
        o["customSeams"] = indexArray(object.customSeams);
        o["unwrapMode"] = object.options.unwrapMode;
        o["stretch"] = object.options.stretch;
        o["hardAngle"] = object.options.hardAngle;
        o["keepSeams"] = object.options.keepSeams;
        o["cutConcave"] = object.options.cutConcave;
        o["angleConcave"] = object.options.angleConcave;
        o["cutConvex"] = object.options.cutConvex;
        o["angleconvex"] = object.options.angleconvex;
        o["cutHoles"] = object.options.cutHoles;
        list.push_back(std::move(o));
    }
    request["objects"] = std::move(list);
    return json::serialize(request);
}

// Hands back the converter's verdict together with everything it wrote, so a test can look at
// options and objects after a failure too.
DecodedRequest decodeRequest(const CmdConverter& converter, const std::string& payload)
{
    DecodedRequest d;
    d.ok = converter.decode(payload, d.options, d.objects, d.error);
    return d;
}

std::string frame(const std::string& body)
{
    std::string out;
    // The length counts the body alone: a body of 5 bytes gives a frame of 9.
    putU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Reads the type first, as it decides which fields follow. Fields that belong to other types keep
// Reply's defaults, and the body has to be used up exactly.
Reply parseBinaryReply(const std::string& body)
{
    Reader in(body);
    Reply reply;
    reply.type = in.u32();
    if (reply.type == 0) {
        const uint32_t count = in.u32();
        for (uint32_t i = 0; i < count; ++i) {
            ReplyObject object;
            object.id = in.u32();
            object.uvVertices.resize(in.u32());
            for (auto& uv : object.uvVertices) {
                uv[0] = in.f64();
                uv[1] = in.f64();
            }
            object.uvIndices.resize(in.u32());
            for (auto& index : object.uvIndices)
                index = in.u32();
            reply.objects.push_back(std::move(object));
        }
        // The binary form carries a percentage: 87.5 becomes 0.875, the kind of fraction the JSON
        // form sends as it is.
        reply.coverage = in.f64() / 100.0;
        reply.density = in.f64();
    } else if (reply.type == 1) {
        reply.progress = in.f64();
    } else if (reply.type == 2) {
        reply.message = in.bytes(in.u32());
    } else {
        throw std::runtime_error("unknown reply type");
    }
    if (!in.atEnd())
        throw std::runtime_error("reply has trailing bytes");
    return reply;
}

Reply parseJsonReply(const std::string& body)
{
    // Parsed with exact number conversion, so that a reply's UVs can be compared bit for bit.
    json::error_code ec;
    const json::value document = parseJsonExactly(body, ec);
    if (ec)
        throw std::runtime_error("reply is not JSON: " + ec.message());
    const json::object& root = document.as_object();
    Reply reply;
    // to_number throws when the value does not fit uint32_t exactly, so a type of -1 or 0.5 is
    // refused and not rounded.
    reply.type = root.at("type").to_number<uint32_t>();
    if (reply.type == 0) {
        for (const json::value& item : root.at("objects").as_array()) {
            const json::object& o = item.as_object();
            ReplyObject object;
            object.id = o.at("id").to_number<uint32_t>();
            for (const json::value& uv : o.at("uvVertices").as_array())
                object.uvVertices.push_back({number(uv.as_array().at(0)), number(uv.as_array().at(1))});
            for (const json::value& index : o.at("uvIndices").as_array())
                object.uvIndices.push_back(index.to_number<uint32_t>());
            reply.objects.push_back(std::move(object));
        }
        reply.coverage = number(root.at("coverage"));
        reply.density = number(root.at("density"));
    } else if (reply.type == 1) {
        reply.progress = number(root.at("progress"));
    } else if (reply.type == 2) {
        reply.message = std::string(root.at("message").as_string());
    } else {
        throw std::runtime_error("unknown reply type");
    }
    return reply;
}

std::vector<std::string> splitFrames(const std::string& stream)
{
    std::vector<std::string> bodies;
    Reader in(stream);
    while (!in.atEnd()) {
        // One to three stray bytes at the end make u32 throw, and a length past the end makes
        // bytes throw; an empty stream gives no frames.
        const uint32_t size = in.u32();
        bodies.push_back(in.bytes(size));
    }
    return bodies;
}

// Neighbouring quads share their points in the geometry but not in the UVs, so 2 x 1 quads give 6
// points and 8 UV vertices. size scales the points alone: UVs count in quads. block has to be at
// least 1, being a divisor.
CmdGeometry blockChartGrid(uint32_t id, const std::string& name, uint32_t cols, uint32_t rows, uint32_t block,
                           double size)
{
    CmdGeometry object;
    object.id = id;
    object.name = name;
    for (uint32_t y = 0; y <= rows; ++y) {
        for (uint32_t x = 0; x <= cols; ++x)
            object.geoVertices.push_back({x * size, y * size, 0.0});
    }
    const uint32_t stride = cols + 1;
    const double gap = 1.0;
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < cols; ++x) {
            // Points lie row by row, stride to a row; a quad lists its corners counter-clockwise
            // from the one with the lowest x and y.
            const uint32_t corner = y * stride + x;
            object.geoIndices.insert(object.geoIndices.end(), {corner, corner + 1, corner + stride + 1, corner + stride});
            // Each block is shifted apart from its neighbours by `gap`; corners on a block's far edge
            // belong to this block's chart, not to the next one.
            const uint32_t bx = x / block, by = y / block;
            // With block 2, quad 1 of a row is in chart 0 and ends at u = 2, while quad 2 is in
            // chart 1 and starts at 2 + 1 = 3.
            const auto local = [&](uint32_t cx, uint32_t cy) {
                return SimpleLibVertex{cx + gap * bx, cy + gap * by, 0.0};
            };
            const auto first = static_cast<uint32_t>(object.uvVertices.size());
            object.uvVertices.insert(object.uvVertices.end(),
                                     {local(x, y), local(x + 1, y), local(x + 1, y + 1), local(x, y + 1)});
            object.uvIndices.insert(object.uvIndices.end(), {first, first + 1, first + 2, first + 3});
            object.polygons.push_back(4);
        }
    }
    return object;
}

// Random numbers are drawn in a fixed order, all points first and then angle, u0 and v0 per
// triangle, so changing that order changes the mesh a seed gives.
CmdGeometry separateTriangles(uint32_t id, const std::string& name, uint32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CmdGeometry object;
    object.id = id;
    object.name = name;
    // Two triangles fill a quad, rounded up, and the quads go into a nearly square grid: count 5
    // gives 3 quads, 2 columns and 2 rows.
    const uint32_t quads = (count + 1) / 2;
    const auto cols = static_cast<uint32_t>(std::ceil(std::sqrt(double(quads))));
    const uint32_t rows = (quads + cols - 1) / cols;
    for (uint32_t y = 0; y <= rows; ++y) {
        // Each jitter stays within 0.175 either way, so neighbouring points cannot swap places.
        for (uint32_t x = 0; x <= cols; ++x)
            object.geoVertices.push_back({x + 0.35 * (unit(random) - 0.5), y + 0.35 * (unit(random) - 0.5), 0.0});
    }
    const uint32_t stride = cols + 1;
    // Shrinks the charts as their number grows: 100 triangles are scaled by 0.1, which keeps the
    // total UV area near half the unit square.
    const double scatter = 1.0 / std::sqrt(double(count));
    // Takes corners relative to a, scales and rotates them, then moves a to (u0, v0). That point
    // lies in the unit square; the other two corners may reach outside it.
    auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const double angle = 2.0 * std::numbers::pi * unit(random);
        const double cs = std::cos(angle), sn = std::sin(angle);
        const double u0 = unit(random), v0 = unit(random);
        const auto first = static_cast<uint32_t>(object.uvVertices.size());
        for (uint32_t corner : {a, b, c}) {
            const SimpleLibVertex& p = object.geoVertices[corner];
            const double x = (p.x - object.geoVertices[a].x) * scatter, y = (p.y - object.geoVertices[a].y) * scatter;
            object.uvVertices.push_back({u0 + cs * x - sn * y, v0 + sn * x + cs * y, 0.0});
        }
        object.geoIndices.insert(object.geoIndices.end(), {a, b, c});
        object.uvIndices.insert(object.uvIndices.end(), {first, first + 1, first + 2});
        object.polygons.push_back(3);
    };
    for (uint32_t q = 0, made = 0; q < quads; ++q) {
        const uint32_t corner = (q / cols) * stride + q % cols;
        addTriangle(corner, corner + 1, corner + stride + 1);
        // An odd count ends here, after the first triangle of the last quad.
        if (++made == count)
            break;
        addTriangle(corner, corner + stride + 1, corner + stride);
        ++made;
    }
    return object;
}

double packedArea(const ReplyObject& object, const std::vector<uint32_t>& polygons)
{
    double total = 0.0;
    size_t corner = 0;
    for (uint32_t size : polygons) {
        // Shoelace sum, twice the signed area: a unit square adds up to 2 and counts as 1. Taking
        // fabs per polygon makes mirrored ones add to the total instead of cancelling.
        double twice = 0.0;
        for (uint32_t i = 0; i < size; ++i) {
            // Polygons lie end to end in uvIndices, with corner at the start of this one; sizes
            // that add up to more than the reply holds make at() throw.
            const auto& a = object.uvVertices.at(object.uvIndices.at(corner + i));
            const auto& b = object.uvVertices.at(object.uvIndices.at(corner + (i + 1) % size));
            twice += a[0] * b[1] - b[0] * a[1];
        }
        total += std::fabs(twice) / 2.0;
        corner += size;
    }
    return total;
}

} // namespace cmdtest
