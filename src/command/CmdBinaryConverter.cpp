/*
 * Turns the bytes of a request into options and objects, and turns results, progress and errors
 * back into bytes. decode() walks the payload with one shared `position`, which each reader moves
 * past the field it took, so the order of the calls is the message layout. The readers throw when
 * bytes run out, and decode() turns that into false plus a text. The encoders append fields to a
 * string that starts with a u32 from cmdreply, which tells the kinds of reply apart.
 */
#include "CmdBinaryConverter.h"

#include "CmdReplyTypes.h"
#include "HiddenText.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

constinit HiddenText shortPayload("The request is incomplete: the message ends inside a field or list.");
constinit HiddenText trailingBytes("The request has unexpected bytes after its last object.");

// Bytes of the smallest object: id, name length, the options block and the seven counts.
constexpr uint64_t smallestObjectSize = 76;

[[noreturn]] void failShort() { throw std::runtime_error(shortPayload.get()); }

// Throws unless `count` elements of `size` bytes fit into what is left after `position`.
void requireRoom(const std::string& payload, size_t position, uint64_t count, uint64_t size)
{
    // Needs `position` at or before the end, or the subtraction wraps; the readers keep to this by
    // advancing only after a check. Dividing instead of multiplying `count` by `size` avoids
    // overflow: with 10 bytes left and size 4, 10 / 4 gives 2, so a count of 3 fails.
    const uint64_t left = payload.size() - position;
    if (count > left / size)
        failShort();
}

uint64_t readLittleEndian(const std::string& payload, size_t& position, size_t size)
{
    requireRoom(payload, position, 1, size);
    // Built byte by byte, so neither the host's byte order nor alignment matters. The bytes 2C 01
    // 00 00 give 44 + (1 << 8) = 300. The cast to unsigned char keeps bytes above 7F from being
    // sign-extended.
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= uint64_t(static_cast<unsigned char>(payload[position + i])) << (8 * i);
    position += size;
    return value;
}

uint32_t readU32(const std::string& payload, size_t& position)
{
    return static_cast<uint32_t>(readLittleEndian(payload, position, 4));
}

double readF64(const std::string& payload, size_t& position)
{
    return std::bit_cast<double>(readLittleEndian(payload, position, 8));
}

bool readFlag(const std::string& payload, size_t& position) { return readLittleEndian(payload, position, 1) != 0; }

// Reads a count and checks that the rest can hold that many elements of `elementSize` bytes.
uint32_t readCount(const std::string& payload, size_t& position, uint64_t elementSize)
{
    const uint32_t count = readU32(payload, position);
    requireRoom(payload, position, count, elementSize);
    return count;
}

void readIndexList(const std::string& payload, size_t& position, std::vector<uint32_t>& list)
{
    // readCount() has already checked the room for the whole list, so the resize is bounded by the
    // bytes received.
    list.resize(readCount(payload, position, 4));
    for (uint32_t& value : list)
        value = readU32(payload, position);
}

void readPositions(const std::string& payload, size_t& position, std::vector<SimpleLibVertex>& list)
{
    list.resize(readCount(payload, position, 24));
    for (SimpleLibVertex& vertex : list) {
        vertex.x = readF64(payload, position);
        vertex.y = readF64(payload, position);
        vertex.z = readF64(payload, position);
    }
}

void readUVs(const std::string& payload, size_t& position, std::vector<SimpleLibVertex>& list)
{
    list.resize(readCount(payload, position, 16));
    for (SimpleLibVertex& vertex : list) {
        vertex.x = readF64(payload, position);
        vertex.y = readF64(payload, position);
        // A UV has two doubles in the message, hence 16 bytes. z is set explicitly because
        // resize() keeps the values of elements that were already in the list.
        vertex.z = 0.0;
    }
}

void readSeamPairs(const std::string& payload, size_t& position, std::vector<uint32_t>& seams)
{
    // The message counts pairs, the list holds single indices: 3 pairs take 24 bytes and become 6
    // values. Widening to size_t before doubling keeps a large count from wrapping in 32 bits.
    const uint32_t pairs = readCount(payload, position, 8);
    seams.resize(size_t(pairs) * 2);
    for (uint32_t& value : seams)
        value = readU32(payload, position);
}

void appendU32(std::string& body, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void appendF64(std::string& body, double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        body.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

size_t resultCornerCount(const CmdGeometry& object)
{
    size_t corners = 0;
    for (const auto& polygon : object.resultUVIndices)
        corners += polygon.size();
    return corners;
}

size_t resultSize(const CmdGeometry& object)
{
    // The 12 bytes are the id, the UV count and the corner count. An object with 4 UVs and one
    // quad takes 12 + 64 + 16 = 92 bytes. Keep this in step with encode().
    return 12 + object.uvVertices.size() * 16 + resultCornerCount(object) * 4;
}

} // namespace

CmdOptions CmdBinaryConverter::decodeOptions(const std::string& payload, size_t& position)
{
    // The block takes 45 bytes without padding: six u32, two f64 and five flags. Moving or adding
    // a read shifts everything after it.
    CmdOptions options;
    options.width = readU32(payload, position);
    options.height = readU32(payload, position);
    options.packMode = readU32(payload, position);
    options.padding = readF64(payload, position);
    options.useDensity = readFlag(payload, position);
    options.density = readF64(payload, position);
    options.combine = readFlag(payload, position);
    options.rescale = readFlag(payload, position);
    options.preRotate = readFlag(payload, position);
    options.fullRotation = readFlag(payload, position);
    options.rotation = readU32(payload, position);
    options.tilesX = readU32(payload, position);
    options.tilesY = readU32(payload, position);
    return options;
}

CmdObjOptions CmdBinaryConverter::decodeObjOptions(const std::string& payload, size_t& position)
{
    CmdObjOptions options;
    // The raw mode comes first in the block but is translated after the last read; the block takes
    // 40 bytes.
    const uint32_t unwrapMode = readU32(payload, position);
    options.stretch = readF64(payload, position);
    options.hardAngle = readF64(payload, position);
    options.keepSeams = readFlag(payload, position);
    options.cutConcave = readFlag(payload, position);
    options.angleConcave = readF64(payload, position);
    options.cutConvex = readFlag(payload, position);
    options.angleconvex = readF64(payload, position);
    options.cutHoles = readFlag(payload, position);
    // The binary form's modes 1 and 4 keep every chart where it is; all others keep the pinned ones.
    options.unwrapMode = (unwrapMode == 1 || unwrapMode == 4) ? unwrapModeLockAll : unwrapModeLockPinned;
    return options;
}

std::string CmdBinaryConverter::decodeString(const std::string& payload, size_t& position, size_t length)
{
    // Without this check substr() would quietly return a shorter text when `length` runs past the
    // end.
    requireRoom(payload, position, length, 1);
    std::string text = payload.substr(position, length);
    position += length;
    return text;
}

void CmdBinaryConverter::decodeObject(const std::string& payload, size_t& position, CmdGeometry& object)
{
    // Two fixed fields, the name, the options and then seven lists, each led by its own count. An
    // empty list still takes the 4 bytes of its count.
    object.id = readU32(payload, position);
    const uint32_t nameLength = readU32(payload, position);
    object.name = decodeString(payload, position, nameLength);
    object.options = decodeObjOptions(payload, position);
    readPositions(payload, position, object.geoVertices);
    readUVs(payload, position, object.uvVertices);
    readIndexList(payload, position, object.geoIndices);
    readIndexList(payload, position, object.uvIndices);
    readIndexList(payload, position, object.polygons);
    readIndexList(payload, position, object.pinned);
    readSeamPairs(payload, position, object.customSeams);
}

bool CmdBinaryConverter::decode(const std::string& payload, CmdOptions& options, std::vector<CmdGeometry>& objects,
                                std::string& error) const
{
    try {
        // The version is read and checked before anything else, so a request made for another
        // interface is refused before its fields are read in this layout.
        size_t position = 0;
        const uint32_t major = readU32(payload, position);
        const uint32_t minor = readU32(payload, position);
        const uint32_t patch = readU32(payload, position);
        if (!checkVersion(major, minor, patch, error))
            return false;
        options = decodeOptions(payload, position);

        // The smallest object is 8 bytes of id and name length, 40 of options and 28 of counts, 76
        // together. With 100 bytes left a count of 2 is refused before memory for the objects is
        // allocated.
        const uint32_t count = readCount(payload, position, smallestObjectSize);
        objects.assign(count, CmdGeometry{});
        for (CmdGeometry& object : objects)
            decodeObject(payload, position, object);

        // Leftover bytes mean that sender and reader disagree about the layout, so the request
        // fails even though each field could be read.
        if (position != payload.size()) {
            error = trailingBytes.get();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string CmdBinaryConverter::encode(const std::vector<CmdGeometry>& objects, double coverage, double density) const
{
    // The fixed part is the reply kind and object count (4 + 4) plus coverage and density (8 + 8).
    size_t size = 24;
    for (const CmdGeometry& object : objects)
        size += resultSize(object);
    std::string body;
    body.reserve(size);

    appendU32(body, cmdreply::result);
    appendU32(body, static_cast<uint32_t>(objects.size()));
    for (const CmdGeometry& object : objects) {
        appendU32(body, object.id);
        appendU32(body, static_cast<uint32_t>(object.uvVertices.size()));
        for (const SimpleLibVertex& vertex : object.uvVertices) {
            appendF64(body, vertex.x);
            appendF64(body, vertex.y);
        }
        // Only the total goes out, without the size of each polygon; the receiver has to split the
        // flat index list by the polygon sizes it already knows.
        appendU32(body, static_cast<uint32_t>(resultCornerCount(object)));
        for (const auto& polygon : object.resultUVIndices) {
            for (uint32_t index : polygon)
                appendU32(body, index);
        }
    }
    // Coverage is sent as a percentage: 0.85 goes out as 85.
    appendF64(body, coverage * 100.0);
    appendF64(body, density);
    return body;
}

std::string CmdBinaryConverter::encodeProgress(double progress) const
{
    std::string body;
    appendU32(body, cmdreply::progress);
    appendF64(body, progress);
    return body;
}

std::string CmdBinaryConverter::encodeError(const std::string& error) const
{
    std::string body;
    appendU32(body, cmdreply::error);
    // The length counts bytes, not characters, and no terminating zero follows the text.
    appendU32(body, static_cast<uint32_t>(error.size()));
    body += error;
    return body;
}
