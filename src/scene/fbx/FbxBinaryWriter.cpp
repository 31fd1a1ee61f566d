/*
 * Serialises a Document to binary FBX in one growing byte vector. putNode writes a record in a
 * single pass: it reserves the end offset and the property list length, writes the name,
 * properties and children, and patches both fields once the sizes are known. Record ends are
 * positions in that vector, so the magic and version must be written before the first node.
 * writeBinary runs this at the document's version and repeats it at 7500 when the result outgrows
 * 32-bit offsets.
 */
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "FbxBinaryFormat.h"
#include "FbxZlib.h"

namespace fbx {

namespace {

// Written by most writers; readers do not check it.
constexpr std::uint8_t kDefaultFooterId[16] = {0xfa, 0xbc, 0xab, 0x09, 0xd0, 0xc8, 0xd4, 0x66, 0xb1, 0x76, 0xfb,
    0x83, 0x1c, 0xf7, 0x26, 0x7e};
constexpr std::uint8_t kFooterMagic[16] = {0xf8, 0x5a, 0x8c, 0x6a, 0xde, 0xf5, 0xd9, 0x7e, 0xec, 0xe9, 0x0c, 0xe3,
    0x75, 0x8f, 0x29, 0x0b};

class BinaryWriter {
public:
    // The first block up front: fewer regrowths, and GCC 12 then sees no (false) overflow in putBytes.
    explicit BinaryWriter(bool wide) : wide_(wide) { out_.reserve(4096); }

    std::vector<std::uint8_t>& out() { return out_; }

    template <class T> void put(T v)
    {
        const auto at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }

    void putBytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }

    void putOffset(std::uint64_t v)
    {
        if (wide_)
            put<std::uint64_t>(v);
        else
            put<std::uint32_t>(static_cast<std::uint32_t>(v));
    }

    // Overwrites a field that putOffset reserved, in the same width. `at` is an index and not a
    // pointer, because the vector may have moved its storage since then.
    void patchOffset(std::size_t at, std::uint64_t v)
    {
        if (wide_) {
            std::memcpy(out_.data() + at, &v, sizeof(v));
        } else {
            const auto v32 = static_cast<std::uint32_t>(v);
            std::memcpy(out_.data() + at, &v32, sizeof(v32));
        }
    }

    // Three offsets and a one-byte name length, all zero: 3 * 8 + 1 = 25 bytes or 3 * 4 + 1 = 13.
    void putNullRecord() { out_.resize(out_.size() + (wide_ ? 25 : 13), 0); }

    void putNode(const Node& node)
    {
        const std::size_t start = out_.size();
        putOffset(0); // end offset, patched below
        putOffset(node.properties.size());
        const std::size_t propLenAt = out_.size();
        putOffset(0);
        // The length is stored in one byte, so a longer name is cut to its first 255 bytes.
        const std::size_t nameLen = std::min(node.name.size(), kMaxRecordName);
        put<std::uint8_t>(static_cast<std::uint8_t>(nameLen));
        putBytes(node.name.data(), nameLen);
        const std::size_t propStart = out_.size();
        for (const Property& p : node.properties)
            putProperty(p);
        // Patched before the children are written, because this length covers the properties
        // alone.
        patchOffset(propLenAt, out_.size() - propStart);
        for (const Node& child : node.children)
            putNode(child);
        if (!node.children.empty() || node.nullTerminated)
            putNullRecord();
        // The end is absolute and includes the children and the NULL record. With 32-bit offsets,
        // a record at 27 with a 4-byte name and nothing else ends at 27 + 13 + 4 = 44.
        patchOffset(start, out_.size());
    }

private:
    void putProperty(const Property& p)
    {
        // The enumerator's value is itself the type code in the file; the reader casts the byte
        // straight back.
        put<char>(static_cast<char>(p.type()));
        switch (p.type()) {
        case PropertyType::Int16: put<std::int16_t>(static_cast<std::int16_t>(p.toInt())); break;
        case PropertyType::Bool: put<std::uint8_t>(static_cast<std::uint8_t>(p.toInt())); break;
        case PropertyType::Int32: put<std::int32_t>(static_cast<std::int32_t>(p.toInt())); break;
        case PropertyType::Int64: put<std::int64_t>(p.toInt()); break;
        case PropertyType::Float: put<float>(static_cast<float>(p.toDouble())); break;
        case PropertyType::Double: put<double>(p.toDouble()); break;
        case PropertyType::String:
        case PropertyType::Raw:
            put<std::uint32_t>(static_cast<std::uint32_t>(p.text().size()));
            putBytes(p.text().data(), p.text().size());
            break;
        default: putArray(p); break;
        }
    }

    void putArray(const Property& p)
    {
        const ArrayEncoding& enc = p.encoding();
        const auto count = static_cast<std::uint32_t>(p.arraySize());
        const std::size_t size = std::size_t{count} * arrayElementSize(p.type());
        // Compressed bytes kept by the reader go out unchanged, because compressing the values
        // again could give different bytes.
        if (enc.encoding == 1 && enc.stored) {
            putArrayHeader(count, 1, enc.stored->size());
            putBytes(enc.stored->data(), enc.stored->size());
            return;
        }
        const std::uint8_t* data = arrayBytes(p);
        // Encoding 1 compresses at any size, -1 lets the size decide and 0 stays plain. With -1,
        // 32 floats (128 bytes) are compressed and 31 (124 bytes) are not.
        const bool compress = enc.encoding == 1 || (enc.encoding == -1 && size >= kCompressThreshold);
        if (compress) {
            const auto packed = deflateBytes({data, size});
            // An empty result from deflateBytes is not an error: the array is then written plain
            // below.
            if (!packed.empty()) {
                putArrayHeader(count, 1, packed.size());
                putBytes(packed.data(), packed.size());
                return;
            }
        }
        putArrayHeader(count, 0, size);
        putBytes(data, size);
    }

    void putArrayHeader(std::uint32_t count, std::uint32_t encoding, std::size_t stored)
    {
        put<std::uint32_t>(count);
        put<std::uint32_t>(encoding);
        put<std::uint32_t>(static_cast<std::uint32_t>(stored));
    }

    static const std::uint8_t* arrayBytes(const Property& p)
    {
        return std::visit(
            [](const auto& v) -> const std::uint8_t* {
                using T = std::decay_t<decltype(v)>;
                if constexpr (Property::isArrayValue<T>)
                    return reinterpret_cast<const std::uint8_t*>(v.data());
                else
                    return nullptr;
            },
            p.value());
    }

    bool wide_;
    std::vector<std::uint8_t> out_;
};

void putFooter(BinaryWriter& w, const std::vector<std::uint8_t>& footerId, std::uint32_t version)
{
    // An id of any other length, such as the empty one of a document that was read without a
    // footer, is replaced by the default.
    if (footerId.size() == 16)
        w.putBytes(footerId.data(), 16);
    else
        w.putBytes(kDefaultFooterId, 16);
    w.putBytes("\0\0\0\0", 4);
    // Pads to a multiple of 16, and a full 16 when already aligned, as writers of the format do.
    const std::size_t at = w.out().size();
    // Rounds up to a multiple of 16: at 100 the padding is 112 - 100 = 12, while at 96 it comes to
    // 0 and is raised to 16.
    std::size_t pad = ((at + 15) & ~std::size_t{15}) - at;
    if (pad == 0)
        pad = 16;
    w.out().resize(at + pad, 0);
    w.put<std::uint32_t>(version);
    w.out().resize(w.out().size() + 120, 0);
    w.putBytes(kFooterMagic, 16);
}

std::vector<std::uint8_t> writeBinaryAs(const Document& doc, std::uint32_t version)
{
    BinaryWriter w(version >= 7500);
    w.putBytes(kBinaryMagic, kBinaryMagicSize);
    w.put<std::uint32_t>(version);
    for (const Node& node : doc.nodes)
        w.putNode(node);
    // Written even when there are no nodes, since the reader rejects a file that ends without this
    // record.
    w.putNullRecord();
    putFooter(w, doc.footerId, version);
    // out() returns a reference, so without the move the whole buffer would be copied.
    return std::move(w.out());
}

} // namespace

std::vector<std::uint8_t> writeBinary(const Document& doc)
{
    std::vector<std::uint8_t> out = writeBinaryAs(doc, doc.version);
    // 32-bit record offsets end at 4 GiB; a larger file needs the 64-bit records of 7500.
    if (doc.version < 7500 && out.size() > UINT32_MAX) {
        // The offset width changes the size of each record header, so the file is written again
        // from the start. Its header and footer then say 7500, while doc.version keeps its value.
        out.clear();
        out = writeBinaryAs(doc, 7500);
    }
    return out;
}

} // namespace fbx
