/*
 * Turns the worker's requests and replies into byte strings and back. Every message starts with a
 * six-byte header (magic, request kind, envelope), and its fields follow with no tags, so each
 * decoder has to read them in exactly the order its encoder wrote them. Encoders append to a
 * Writer and move its bytes out. Decoders open a Reader on the header, pull the fields without
 * testing each one, and let the Reader's sticky failure flag decide at the end. A failure envelope
 * carries two texts in place of the reply's own fields.
 */
#include "ModelFileWorkerMessages.h"

#include <cstring>
#include <limits>

namespace modelworker {

namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'X', 'M', 'W'};
enum class Envelope : std::uint8_t { Request = 0, Success = 1, Failure = 2 };

// Little-endian fields appended to a byte string.
class Writer {
public:
    Writer(RequestKind kind, Envelope envelope)
        : bytes{kMagic[0], kMagic[1], kMagic[2], kMagic[3], static_cast<std::uint8_t>(kind),
                static_cast<std::uint8_t>(envelope)}
    {
    }

    // Fixed widths and byte order are part of the format: the value 258 goes out as 02 01 00 00.
    void u32(std::uint32_t v) { putLittleEndian(v, 4); }
    void u64(std::uint64_t v) { putLittleEndian(v, 8); }
    void f64(double v)
    {
        // Copying the bit pattern keeps the double exact, with no rounding through text;
        // Reader::f64 reverses it.
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u64(bits);
    }
    void text(const std::string& s) { blob(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }
    void blob(const std::vector<std::uint8_t>& b) { blob(b.data(), b.size()); }
    void matrix(const RowMajorMatrix& m)
    {
        for (double v : m)
            f64(v);
    }
    void limits(const WorkerLimits& l)
    {
        u32(l.cpuSeconds);
        u64(l.memoryBytes);
    }

    std::vector<std::uint8_t> bytes;

private:
    void putLittleEndian(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The eight-byte length comes first, so an empty text or blob still takes eight bytes.
    void blob(const std::uint8_t* data, std::size_t n)
    {
        u64(n);
        bytes.insert(bytes.end(), data, data + n);
    }
};

// Reads the fields back; every read fails once the bytes run out, and stays failed.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : bytes(b) {}

    bool header(RequestKind& kind, Envelope& envelope)
    {
        // The size test must come first, because memcmp and the two reads below need all six
        // bytes. Kind and envelope are cast unchecked, so callers compare them with the values
        // they accept.
        if (bytes.size() < 6 || std::memcmp(bytes.data(), kMagic, 4) != 0)
            return ok = false;
        kind = static_cast<RequestKind>(bytes[4]);
        envelope = static_cast<Envelope>(bytes[5]);
        pos = 6;
        return true;
    }

    std::uint32_t u32() { return static_cast<std::uint32_t>(getLittleEndian(4)); }
    std::uint64_t u64() { return getLittleEndian(8); }
    double f64()
    {
        const std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string text()
    {
        // length() has already moved pos past the prefix, so pos now stands at the first
        // character. After a failure n is 0, which gives an empty string and leaves pos alone.
        const std::size_t n = length();
        std::string s(reinterpret_cast<const char*>(bytes.data()) + pos, n);
        pos += n;
        return s;
    }
    std::vector<std::uint8_t> blob()
    {
        const std::size_t n = length();
        std::vector<std::uint8_t> b(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
        return b;
    }
    RowMajorMatrix matrix()
    {
        RowMajorMatrix m{};
        for (double& v : m)
            v = f64();
        return m;
    }
    WorkerLimits limits()
    {
        WorkerLimits l;
        l.cpuSeconds = u32();
        l.memoryBytes = u64();
        return l;
    }
    // Success means every field was there and nothing is left over.
    bool finished() const { return ok && pos == bytes.size(); }
    bool good() const { return ok; }
    // Gives 0 after a failure, so any later length or count is measured against nothing.
    std::size_t remaining() const { return ok ? bytes.size() - pos : 0; }

private:
    std::uint64_t getLittleEndian(int n)
    {
        // A short read takes nothing: pos stays put, the value is 0 and ok never becomes true
        // again.
        if (!ok || remaining() < static_cast<std::size_t>(n)) {
            ok = false;
            return 0;
        }
        // Each byte is widened to 64 bits before the shift; as a plain int, a shift of up to 56
        // would be undefined.
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(bytes[pos + static_cast<std::size_t>(i)]) << (8 * i);
        pos += static_cast<std::size_t>(n);
        return v;
    }
    // A length prefix that fits in what is left; 0 (and failed) otherwise.
    std::size_t length()
    {
        // Compared as 64 bits before narrowing to size_t. With 40 bytes left after the prefix, a
        // length of 41 fails and 40 passes.
        const std::uint64_t n = u64();
        if (!ok || n > remaining()) {
            ok = false;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }

    // Held by reference, so the byte vector must outlive the Reader and stay unchanged while it
    // reads.
    const std::vector<std::uint8_t>& bytes;
    std::size_t pos = 0;
    bool ok = true;
};

// Opens a request of the given kind; false for anything else.
bool openRequest(Reader& in, RequestKind expected)
{
    RequestKind kind{};
    Envelope envelope{};
    return in.header(kind, envelope) && kind == expected && envelope == Envelope::Request;
}

// Opens a reply of the given kind. A failure reply fills `failure` and is read to its end; false for
// anything that is no reply of that kind.
bool openReply(Reader& in, RequestKind expected, bool& succeeded, JobFailure& failure)
{
    RequestKind kind{};
    Envelope envelope{};
    succeeded = false;
    if (!in.header(kind, envelope) || kind != expected)
        return false;
    if (envelope == Envelope::Failure) {
        failure.reason = in.text();
        failure.libraryWords = in.text();
        return in.finished();
    }
    // A request envelope ends up here too and gives false, since it is neither kind of reply.
    succeeded = envelope == Envelope::Success;
    return succeeded;
}

} // namespace

std::vector<std::uint8_t> encodeRequest(const ImportRequest& request)
{
    Writer out(RequestKind::Import, Envelope::Request);
    out.text(request.path);
    out.limits(request.limits);
    // bytes is a member of a local object, so without std::move the return would copy the whole
    // message.
    return std::move(out.bytes);
}

std::vector<std::uint8_t> encodeRequest(const ExportRequest& request)
{
    Writer out(RequestKind::Export, Envelope::Request);
    out.blob(request.fbx);
    out.text(request.path);
    out.text(request.formatId);
    out.matrix(request.rootTransform);
    out.f64(request.unitScale);
    out.limits(request.limits);
    return std::move(out.bytes);
}

bool requestKind(const std::vector<std::uint8_t>& bytes, RequestKind& kind)
{
    // Looks at the header only, so the caller can choose the matching decodeRequest; a true result
    // says nothing about the fields behind it.
    Reader in(bytes);
    Envelope envelope{};
    return in.header(kind, envelope) && envelope == Envelope::Request &&
           (kind == RequestKind::Import || kind == RequestKind::Export);
}

bool decodeRequest(const std::vector<std::uint8_t>& bytes, ImportRequest& request)
{
    Reader in(bytes);
    if (!openRequest(in, RequestKind::Import))
        return false;
    // A failed read yields empty or zero values and the rest follow suit, so one check at the end
    // covers them all. When that is false, the request may be partly filled.
    request.path = in.text();
    request.limits = in.limits();
    return in.finished();
}

bool decodeRequest(const std::vector<std::uint8_t>& bytes, ExportRequest& request)
{
    Reader in(bytes);
    if (!openRequest(in, RequestKind::Export))
        return false;
    request.fbx = in.blob();
    request.path = in.text();
    request.formatId = in.text();
    request.rootTransform = in.matrix();
    request.unitScale = in.f64();
    request.limits = in.limits();
    return in.finished();
}

std::vector<std::uint8_t> encodeReply(const ImportReply& reply)
{
    Writer out(RequestKind::Import, Envelope::Success);
    out.text(reply.format);
    out.matrix(reply.rootTransform);
    out.blob(reply.fbx);
    // The list has no length of its own, so its count goes ahead of the entries.
    out.u32(static_cast<std::uint32_t>(reply.refusedReferences.size()));
    for (const std::string& reference : reply.refusedReferences)
        out.text(reference);
    return std::move(out.bytes);
}

std::vector<std::uint8_t> encodeReply(const ExportReply&)
{
    Writer out(RequestKind::Export, Envelope::Success);
    return std::move(out.bytes);
}

std::vector<std::uint8_t> encodeFailure(RequestKind kind, const JobFailure& failure)
{
    Writer out(kind, Envelope::Failure);
    out.text(failure.reason);
    out.text(failure.libraryWords);
    return std::move(out.bytes);
}

bool decodeReply(const std::vector<std::uint8_t>& bytes, ImportReply& reply, bool& succeeded, JobFailure& failure)
{
    Reader in(bytes);
    if (!openReply(in, RequestKind::Import, succeeded, failure))
        return false;
    // A well-formed failure is still a complete reply: the result is true, `failure` is filled and
    // `reply` is left as it was.
    if (!succeeded)
        return true;
    reply.format = in.text();
    reply.rootTransform = in.matrix();
    reply.fbx = in.blob();
    // With 24 bytes left, at most 3 entries can follow. Unbounded, the loop below could append
    // billions of empty strings, because a failed text() still returns one.
    const std::uint32_t count = in.u32();
    // Each entry takes at least its eight-byte length, so a count beyond what is left is a broken reply.
    if (!in.good() || count > in.remaining() / 8)
        return false;
    // The loop appends, so entries from an earlier use of `reply` must go first.
    reply.refusedReferences.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        reply.refusedReferences.push_back(in.text());
    return in.finished();
}

bool decodeReply(const std::vector<std::uint8_t>& bytes, ExportReply&, bool& succeeded, JobFailure& failure)
{
    Reader in(bytes);
    if (!openReply(in, RequestKind::Export, succeeded, failure))
        return false;
    // openReply has already read a failure to its end. A success has no fields, so it must be
    // exactly the six header bytes.
    return !succeeded || in.finished();
}

} // namespace modelworker
