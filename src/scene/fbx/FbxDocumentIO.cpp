/*
 * Turns bytes into a document and back, and moves bytes between memory and disk. Reading picks the
 * binary or the ASCII parser from the content, not from a file name, and charges the work to a
 * memory budget. The disk functions know nothing of the format, so a caller chains them: file to
 * bytes to document, or the reverse. Failures come back as false with a reason in the error
 * string.
 */
#include "FbxDocumentIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FbxAsciiFormat.h"
#include "FbxBinaryFormat.h"

namespace fbx {

bool readDocument(std::span<const std::uint8_t> bytes, Document& doc, std::string& error)
{
    // Scaled to the input's size and gone after this call; a caller who wants to ask whether
    // memory ran out passes a budget of its own.
    MemoryBudget budget(readBudget(bytes.size()));
    return readDocument(bytes, doc, error, budget);
}

bool readDocument(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget)
{
    if (hasBinaryMagic(bytes))
        return readBinary(bytes, doc, error, budget);
    if (looksLikeAscii(bytes))
        return readAscii(bytes, doc, error, budget);
    // Neither parser ran, so the document is reset here to keep an earlier tree from passing for
    // the result.
    doc = Document{};
    error = bytes.empty() ? "the file is empty" : "not an FBX file";
    return false;
}

bool writeDocument(const Document& doc, FileFormat format, std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (format == FileFormat::Binary) {
        bytes = writeBinary(doc);
        return true;
    }
    std::string text;
    if (!writeAscii(doc, text, error)) {
        // Leaves no earlier content behind that could be taken for the output.
        bytes.clear();
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

std::vector<std::uint8_t> writeDocument(const Document& doc, FileFormat format)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The result and the reason are dropped: an empty vector is the only sign of failure.
    writeDocument(doc, format, bytes, error);
    return bytes;
}

bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::error_code ec;
    // The error code overload reports a failed lookup as false instead of throwing. Directories
    // and pipes are turned away too, since the size taken below means nothing for them.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found or not a regular file: " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed seek or tell gives -1, which must be caught before the cast to unsigned makes it a
    // huge size.
    if (size < 0) {
        error = "cannot read " + path;
        return false;
    }
    // Reading a file larger than the free memory would only end in swapping or the OOM killer.
    const std::uint64_t available = availableMemory();
    if (static_cast<std::uint64_t>(size) > available) {
        error = "the file (" + std::to_string(size >> 20) + " MiB) is larger than the memory available (" +
            std::to_string(available >> 20) + " MiB): " + path;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file succeeds with no bytes. A file that shrank since it was measured fails here,
    // because read() wants the full count.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    // In the same directory as the target, so the rename stays within one file system.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out now, so that a write error shows in the stream's state
        // before the good file is replaced.
        out.flush();
        if (!out) {
            error = "Cannot write " + path + ": the disk may be full";
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "Cannot replace " + path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace fbx
