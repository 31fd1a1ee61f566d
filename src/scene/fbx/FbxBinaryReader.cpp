/*
 * Parses a binary FBX file into a Document tree. readBinary checks the magic and the version, then
 * a BinaryReader walks the records through one shared Cursor: readRecord reads a header, a name
 * and the properties, and readChildren calls it again for nested records. Reads are bounded by the
 * end of the enclosing range, and the memory budget is charged before names, properties, strings
 * and arrays are stored. The first failure leaves its text in error_ and returns false up through
 * the calls; the caller's document is filled only on success.
 */
#include <bit>
#include <cstring>

#include "FbxBinaryFormat.h"
#include "FbxZlib.h"

static_assert(std::endian::native == std::endian::little, "binary FBX is read by copying little-endian values");

namespace fbx {

namespace {

std::string at(std::uint64_t offset) { return " at offset " + std::to_string(offset); }

// A bounds-checked reader over one range of the file.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes, std::uint64_t pos) : bytes_(bytes), pos_(pos) {}

    std::uint64_t pos() const { return pos_; }
    // Gives 0 rather than wrapping around when the position is already past `end`. The checks
    // below compare against this difference, so they never add an untested length to an offset.
    std::uint64_t remaining(std::uint64_t end) const { return end > pos_ ? end - pos_ : 0; }

    // Checks against `end` alone, so the caller must pass an end that lies within the file:
    // readTopLevel starts with the file size, and readRecord lets no nested range exceed its
    // parent's. The memcpy is needed because values sit at unaligned offsets. On failure the
    // position does not move.
    template <class T> bool read(T& out, std::uint64_t end)
    {
        if (remaining(end) < sizeof(T))
            return false;
        std::memcpy(&out, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }

    bool take(std::uint64_t n, std::uint64_t end, std::span<const std::uint8_t>& out)
    {
        if (remaining(end) < n)
            return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t pos_;
};

class BinaryReader {
public:
    // `wide` selects 64-bit record header fields. The budget is held by reference and must outlive
    // the reader.
    BinaryReader(std::span<const std::uint8_t> bytes, bool wide, MemoryBudget& budget)
        : bytes_(bytes), wide_(wide), budget_(budget)
    {
    }

    // Reads one record ending at most at `limit`. `isNull` is set for the NULL record that closes a list.
    bool readRecord(Cursor& cur, std::uint64_t limit, int depth, Node& node, bool& isNull)
    {
        // Record ends are stored as offsets from the start of the file, so this position is needed
        // for the range check as well as for the error texts.
        const std::uint64_t start = cur.pos();
        std::uint64_t endOffset = 0, numProps = 0, propListLen = 0;
        std::uint8_t nameLen = 0;
        if (!readOffset(cur, limit, endOffset) || !readOffset(cur, limit, numProps) ||
            !readOffset(cur, limit, propListLen) || !cur.read(nameLen, limit))
            return fail("truncated record header" + at(start));
        isNull = endOffset == 0 && numProps == 0 && propListLen == 0 && nameLen == 0;
        if (isNull)
            return true;
        if (endOffset <= start || endOffset > limit)
            return fail("record" + at(start) + " claims to end at " + std::to_string(endOffset) +
                ", outside its enclosing range (which ends at " + std::to_string(limit) + ")");
        // Each nesting level costs a level of recursion, so this limit also bounds the stack.
        // Top-level records have depth 1. A NULL record has already returned above and is not
        // counted, so a record at level 64 may still close its list with one.
        if (depth > kMaxNesting)
            return fail("records nest deeper than " + std::to_string(kMaxNesting) + " levels" + at(start));
        std::span<const std::uint8_t> name;
        if (!cur.take(nameLen, endOffset, name))
            return fail("record name runs past the record's end" + at(start));
        if (!budget_.take(sizeof(Node) + name.size()))
            return fail(budget_.reason("record" + at(start)));
        node.name.assign(reinterpret_cast<const char*>(name.data()), name.size());
        if (propListLen > cur.remaining(endOffset))
            return fail("property list of record '" + node.name + "'" + at(start) + " runs past the record's end");
        // Every property takes at least two bytes, so a larger count cannot be true.
        if (numProps > propListLen / 2 + 1)
            return fail("record '" + node.name + "'" + at(start) + " claims " + std::to_string(numProps) +
                " properties in " + std::to_string(propListLen) + " bytes");
        // Both lengths have been checked by now: the list fits in the record, and a list of 10
        // bytes, for example, may claim at most 6 properties. The reserve below is therefore
        // bounded by bytes that the file really has.
        const std::uint64_t propEnd = cur.pos() + propListLen;
        if (!budget_.take(numProps * sizeof(Property)))
            return fail(budget_.reason(std::to_string(numProps) + " properties of record '" + node.name + "'" + at(start)));
        node.properties.reserve(static_cast<std::size_t>(numProps));
        for (std::uint64_t i = 0; i < numProps; ++i) {
            Property p;
            // readProperty has already set error_; its text is extended here with the property's
            // index and the record's name.
            if (!readProperty(cur, propEnd, p))
                return fail(error_ + " in property " + std::to_string(i) + " of record '" + node.name + "'");
            node.properties.push_back(std::move(p));
        }
        // The properties must fill their list exactly, because the children are read from where
        // the cursor stands and leftover bytes would be taken for a record header. The text gives
        // the bytes really used: with a list of 20 bytes ending at 120 and the cursor at 115, 115
        // + 20 - 120 = 15.
        if (cur.pos() != propEnd)
            return fail("property list of record '" + node.name + "'" + at(start) + " is " +
                std::to_string(propListLen) + " bytes long but its properties take " +
                std::to_string(cur.pos() + propListLen - propEnd));
        return readChildren(cur, endOffset, depth, node);
    }

    // Reads the top-level records up to their closing NULL record.
    bool readTopLevel(Cursor& cur, std::vector<Node>& nodes)
    {
        // Unlike a nested list, this one has to be closed by a NULL record; running out of bytes
        // first is an error. On success the cursor stands just behind that record, where
        // readBinary looks for the footer.
        const std::uint64_t end = bytes_.size();
        for (;;) {
            if (cur.remaining(end) == 0)
                return fail("file ends before the closing NULL record of the top-level records");
            Node node;
            bool isNull = false;
            if (!readRecord(cur, end, 1, node, isNull))
                return false;
            if (isNull)
                return true;
            nodes.push_back(std::move(node));
        }
    }

    const std::string& error() const { return error_; }

private:
    bool readChildren(Cursor& cur, std::uint64_t endOffset, int depth, Node& node)
    {
        // Whatever lies between the properties and the record's end is read as children. The list
        // ends either by reaching endOffset or with a NULL record that stops exactly there, so a
        // record with no bytes left simply has no children.
        while (cur.pos() < endOffset) {
            Node child;
            bool isNull = false;
            const std::uint64_t childStart = cur.pos();
            if (!readRecord(cur, endOffset, depth + 1, child, isNull))
                return false;
            if (isNull) {
                // Noted only for a record without children: the writer closes a non-empty list
                // with a NULL record anyway, but needs this flag to reproduce one after an empty
                // list.
                node.nullTerminated = node.children.empty();
                if (cur.pos() != endOffset)
                    return fail("NULL record" + at(childStart) + " does not close record '" + node.name + "'");
                return true;
            }
            node.children.push_back(std::move(child));
        }
        return true;
    }

    bool readOffset(Cursor& cur, std::uint64_t limit, std::uint64_t& out)
    {
        // Both widths are returned as 64 bits, so only this method depends on the file's version.
        if (wide_)
            return cur.read(out, limit);
        std::uint32_t v = 0;
        if (!cur.read(v, limit))
            return false;
        out = v;
        return true;
    }

    bool readProperty(Cursor& cur, std::uint64_t end, Property& out)
    {
        const std::uint64_t start = cur.pos();
        char code = 0;
        if (!cur.read(code, end))
            return fail("truncated property" + at(start));
        // There is no default case: a byte that matches no known type leaves the switch and ends
        // in the error below it.
        switch (static_cast<PropertyType>(code)) {
        case PropertyType::Int16: return scalar<std::int16_t>(cur, end, start, out, Property::int16);
        case PropertyType::Bool: return scalar<std::uint8_t>(cur, end, start, out, Property::boolean);
        case PropertyType::Int32: return scalar<std::int32_t>(cur, end, start, out, Property::int32);
        case PropertyType::Int64: return scalar<std::int64_t>(cur, end, start, out, Property::int64);
        case PropertyType::Float: return scalar<float>(cur, end, start, out, Property::float32);
        case PropertyType::Double: return scalar<double>(cur, end, start, out, Property::float64);
        case PropertyType::String:
        case PropertyType::Raw: {
            // The length is tested against the end of the property list before anything is charged
            // or copied, so a false length cannot cause a large allocation. The copy goes by
            // length, so zero bytes inside the data are kept.
            std::uint32_t len = 0;
            std::span<const std::uint8_t> data;
            if (!cur.read(len, end) || !cur.take(len, end, data))
                return fail("string or raw property runs past its record" + at(start));
            if (!budget_.take(len))
                return fail(budget_.reason("string of " + std::to_string(len) + " bytes" + at(start)));
            std::string s(reinterpret_cast<const char*>(data.data()), data.size());
            out = code == 'S' ? Property::string(std::move(s)) : Property::raw(std::move(s));
            return true;
        }
        case PropertyType::FloatArray:
        case PropertyType::DoubleArray:
        case PropertyType::Int64Array:
        case PropertyType::Int32Array:
        case PropertyType::BoolArray:
        case PropertyType::ByteArray:
            return readArray(cur, end, start, static_cast<PropertyType>(code), out);
        }
        return fail("unknown property type code " + std::to_string(static_cast<unsigned char>(code)) + at(start));
    }

    template <class T, class Make>
    bool scalar(Cursor& cur, std::uint64_t end, std::uint64_t start, Property& out, Make make)
    {
        // T must have the size the value takes in the file, since exactly sizeof(T) bytes are
        // consumed; `make` then turns it into a Property of the matching type.
        T v{};
        if (!cur.read(v, end))
            return fail("truncated property value" + at(start));
        out = make(v);
        return true;
    }

    bool readArray(Cursor& cur, std::uint64_t end, std::uint64_t start, PropertyType type, Property& out)
    {
        std::uint32_t count = 0, encoding = 0, storedLen = 0;
        if (!cur.read(count, end) || !cur.read(encoding, end) || !cur.read(storedLen, end))
            return fail("truncated array header" + at(start));
        // Widened before multiplying: 600,000,000 elements of 8 bytes are 4,800,000,000 bytes,
        // which does not fit in 32 bits.
        const std::uint64_t size = std::uint64_t{count} * arrayElementSize(type);
        std::span<const std::uint8_t> stored;
        if (!cur.take(storedLen, end, stored))
            return fail("array of " + std::to_string(storedLen) + " stored bytes runs past its record" + at(start));
        if (encoding == 0) {
            // decode copies `size` bytes out of `stored`, so a plain array must hold exactly that
            // many: 3 elements of 4 bytes need 12 stored bytes.
            if (storedLen != size)
                return fail("array of " + std::to_string(count) + " elements stores " + std::to_string(storedLen) +
                    " bytes instead of " + std::to_string(size) + at(start));
            if (!budget_.take(size))
                return fail(budget_.reason("array of " + std::to_string(size) + " bytes" + at(start)));
        } else if (encoding == 1) {
            // Tested before the budget is charged and the vector is sized, so a few compressed
            // bytes cannot claim a huge array.
            if (size > maxInflatedSize(storedLen))
                return fail("array claims " + std::to_string(count) + " elements, more than its " +
                    std::to_string(storedLen) + " compressed bytes can hold" + at(start));
            // The stored bytes are kept too, to be written back unchanged.
            if (!budget_.take(size + storedLen))
                return fail(budget_.reason("array of " + std::to_string(size) + " bytes" + at(start)));
        } else {
            return fail("unknown array encoding " + std::to_string(encoding) + at(start));
        }
        std::string why;
        // setEncoding has to come after this call, because makeArray assigns a whole new Property
        // to `out`.
        if (!makeArray(type, stored, encoding == 1, count, out, why))
            return fail(why + at(start));
        // Plain arrays write back identically anyway; compressed ones keep their bytes.
        if (encoding == 1)
            out.setEncoding({1, std::make_shared<const std::vector<std::uint8_t>>(stored.begin(), stored.end())});
        else
            out.setEncoding({0, nullptr});
        return true;
    }

    // The values straight into their typed vector: no second copy of a large array.
    template <class T>
    static bool decode(std::span<const std::uint8_t> stored, bool compressed, std::size_t count, std::vector<T>& v,
        std::string& why)
    {
        // The vector gets its final size first, since `dest` points into its storage and would
        // dangle after a later resize.
        v.resize(count);
        const std::span<std::uint8_t> dest(reinterpret_cast<std::uint8_t*>(v.data()), count * sizeof(T));
        if (compressed)
            return inflateExactly(stored, dest, why);
        // An empty vector may return a null data(), which memcpy must not be given even for zero
        // bytes.
        if (!dest.empty())
            std::memcpy(dest.data(), stored.data(), dest.size());
        return true;
    }

    template <class T, class Make>
    static bool decodeInto(std::span<const std::uint8_t> stored, bool compressed, std::size_t count, Make make,
        Property& out, std::string& why)
    {
        // `out` is assigned only after decoding succeeds; on failure it keeps its old value and
        // `why` carries the reason.
        std::vector<T> v;
        if (!decode(stored, compressed, count, v, why))
            return false;
        out = make(std::move(v));
        return true;
    }

    static bool makeArray(PropertyType type, std::span<const std::uint8_t> stored, bool compressed, std::size_t count,
        Property& out, std::string& why)
    {
        // Each element type here must have the size that arrayElementSize reports for the same
        // code, because readArray did its size checks with that number.
        switch (type) {
        case PropertyType::FloatArray: return decodeInto<float>(stored, compressed, count, Property::floatArray, out, why);
        case PropertyType::DoubleArray:
            return decodeInto<double>(stored, compressed, count, Property::doubleArray, out, why);
        case PropertyType::Int64Array:
            return decodeInto<std::int64_t>(stored, compressed, count, Property::int64Array, out, why);
        case PropertyType::Int32Array:
            return decodeInto<std::int32_t>(stored, compressed, count, Property::int32Array, out, why);
        case PropertyType::ByteArray:
            return decodeInto<std::uint8_t>(stored, compressed, count, Property::byteArray, out, why);
        // Only BoolArray gets here: readProperty passes on six array types, and the other five
        // have their own case.
        default: return decodeInto<std::uint8_t>(stored, compressed, count, Property::boolArray, out, why);
        }
    }

    bool fail(std::string text)
    {
        error_ = std::move(text);
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    bool wide_;
    MemoryBudget& budget_;
    std::string error_;
};

} // namespace

bool hasBinaryMagic(std::span<const std::uint8_t> bytes)
{
    // The size is compared first, so that memcmp does not read past the end of a short input.
    return bytes.size() >= kBinaryMagicSize && std::memcmp(bytes.data(), kBinaryMagic, kBinaryMagicSize) == 0;
}

bool readBinary(std::span<const std::uint8_t> bytes, Document& doc, std::string& error)
{
    MemoryBudget budget(readBudget(bytes.size()));
    return readBinary(bytes, doc, error, budget);
}

bool readBinary(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget)
{
    // Emptied before the first check, so that each failing return below leaves no old content
    // behind.
    doc = Document{};
    if (!hasBinaryMagic(bytes)) {
        error = "not a binary FBX file";
        return false;
    }
    if (bytes.size() < kBinaryHeaderSize) {
        error = "binary FBX header is truncated";
        return false;
    }
    std::uint32_t version = 0;
    // The version takes bytes 23 to 26, which the header size check above has shown to exist.
    std::memcpy(&version, bytes.data() + kBinaryMagicSize, sizeof(version));
    if (version < kMinVersion || version > kMaxVersion) {
        error = "FBX version " + std::to_string(version) + " is not supported (7000 to 7999 are)";
        return false;
    }
    // Records are collected in a local document and moved out at the end, so a file that fails
    // halfway does not leave a partial tree in `doc`.
    Document result;
    result.format = FileFormat::Binary;
    result.version = version;
    BinaryReader reader(bytes, version >= 7500, budget);
    Cursor cur(bytes, kBinaryHeaderSize);
    if (!reader.readTopLevel(cur, result.nodes)) {
        error = reader.error();
        return false;
    }
    // The footer id is optional. With fewer than 16 bytes left, footerId stays empty and the
    // writer puts its default there; what follows the id is not looked at.
    std::span<const std::uint8_t> footer;
    if (cur.take(16, bytes.size(), footer))
        result.footerId.assign(footer.begin(), footer.end());
    doc = std::move(result);
    return true;
}

} // namespace fbx
