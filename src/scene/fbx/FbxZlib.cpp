/*
 * Turns zlib streams into byte arrays of a size known beforehand, and bytes into such streams. The
 * inflating overload with a vector only sizes it and passes it on to the one with a span, which
 * does the checking. Inflating reports failure as false with a reason, deflating as an empty
 * vector.
 */
#include "FbxZlib.h"

#include <climits>

#include <zlib.h>

namespace fbx {

std::uint64_t maxInflatedSize(std::uint64_t compressedSize)
{
    // The 64 bytes leave room for tiny inputs: 100 bytes give a limit of 103264.
    return compressedSize * 1032u + 64u;
}

bool inflateExactly(std::span<const std::uint8_t> compressed, std::size_t expectedSize,
    std::vector<std::uint8_t>& out, std::string& error)
{
    // Checked before the vector is sized, so a refused size allocates nothing.
    if (expectedSize > UINT_MAX) {
        error = "compressed array is too large";
        return false;
    }
    out.assign(expectedSize, 0);
    return inflateExactly(compressed, std::span<std::uint8_t>(out), error);
}

bool inflateExactly(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out, std::string& error)
{
    const std::size_t expectedSize = out.size();
    // zlib counts its buffers in uInt, and a larger size would be cut off by the casts below.
    if (compressed.size() > UINT_MAX || expectedSize > UINT_MAX) {
        error = "compressed array is too large";
        return false;
    }
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(expectedSize);
    int rc = inflate(&zs, Z_FINISH);
    // A stream that filled the buffer exactly may still hold more data: ask for one more byte.
    bool overflow = false;
    // The probe writes into a local byte, never past the caller's buffer. With 12 bytes declared
    // and 20 in the stream, the 13th lands in extra and avail_out drops to 0.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        std::uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        overflow = rc == Z_STREAM_END || zs.avail_out == 0;
    }
    const std::uint64_t produced = zs.total_out;
    // The results are judged only after this call, so each return below leaves no zlib state
    // behind.
    inflateEnd(&zs);
    if (overflow) {
        error = "compressed array holds more than its declared " + std::to_string(expectedSize) + " bytes";
        return false;
    }
    if (rc != Z_STREAM_END) {
        error = (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) ? "compressed array data is corrupt"
                                                           : "compressed array data ends early";
        return false;
    }
    if (produced != expectedSize) {
        error = "compressed array inflates to " + std::to_string(produced) + " bytes instead of the declared " +
            std::to_string(expectedSize);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> deflateBytes(std::span<const std::uint8_t> bytes)
{
    // compressBound gives the worst case; compress2 then sets size to the length really used, and
    // the vector is cut to it.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace fbx
