// The bridge stream's byte-level behaviour, without the worker.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include <FileStreamAssimp.h>

namespace {

using fbxsdk::FbxFile;

// Byte i is first + i, wrapping after 255. In a stream filled from 0 each of the first 256 bytes
// equals its own offset, so one value read back tells where it came from.
std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t first = 0)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

// A write stream holding `n` bytes, position back at 0.
FileStreamAssimp filledStream(std::size_t n)
{
    FileStreamAssimp stream("/tmp/out.obj", nullptr, "obj");
    EXPECT_TRUE(stream.Open(nullptr));
    const auto data = bytes(n);
    EXPECT_EQ(stream.Write(data.data(), data.size()), n);
    stream.SetPosition(0);
    return stream;
}

// The folder doesn't exist and Open still succeeds, so opening for writing touches no file. The
// format id in the third argument makes this a write stream; the read streams in these tests pass
// an empty one and a metadata object.
TEST(AssimpStream, WriteStreamOpensEmptyWithoutAssimp)
{
    FileStreamAssimp stream("/nonexistent/dir/file.obj", nullptr, "obj");
    EXPECT_EQ(stream.GetState(), fbxsdk::FbxStream::eClosed);
    EXPECT_TRUE(stream.Open(nullptr));
    EXPECT_EQ(stream.GetState(), fbxsdk::FbxStream::eOpen);
    EXPECT_TRUE(stream.data().empty());
    EXPECT_EQ(stream.GetReaderID(), 0);
    EXPECT_EQ(stream.GetWriterID(), 0);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetState(), fbxsdk::FbxStream::eClosed);
}

TEST(AssimpStream, SeekPastEndThenWriteFillsTheGapWithFF)
{
    FileStreamAssimp stream = filledStream(100);
    // The end is at 100, so this lands on 110. The write then stores the gap, 100 to 109, and its
    // own byte, giving 111 bytes. The checks at 99 and 110 show that the fill doesn't spill over
    // either edge.
    stream.Seek(10, FbxFile::eEnd);
    EXPECT_EQ(stream.GetPosition(), 110);
    const std::uint8_t one = 0x42;
    EXPECT_EQ(stream.Write(&one, 1), 1u);
    ASSERT_EQ(stream.data().size(), 111u);
    for (std::size_t i = 100; i < 110; ++i)
        EXPECT_EQ(stream.data()[i], 0xFF) << i;
    EXPECT_EQ(stream.data()[110], 0x42);
    EXPECT_EQ(stream.data()[99], 99);
    EXPECT_EQ(stream.GetError(), 0);
}

// Running out of data is a short count, not an error: from offset 6 of 10, a request for 16 bytes
// yields 4 and leaves the position at 10.
TEST(AssimpStream, ReadsStopAtTheEnd)
{
    FileStreamAssimp stream = filledStream(10);
    std::uint8_t out[16] = {};
    stream.Seek(6, FbxFile::eBegin);
    EXPECT_EQ(stream.Read(out, 16), 4u);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(stream.GetPosition(), 10);
    EXPECT_EQ(stream.Read(out, 1), 0u);
    EXPECT_EQ(stream.Read(out, 0), 0u);
    stream.Seek(5, FbxFile::eEnd); // past the end is kept, and reads there give nothing
    EXPECT_EQ(stream.GetPosition(), 15);
    EXPECT_EQ(stream.Read(out, 1), 0u);
    // 15 - 3 = 12 is still past the end of 10. Relative seeks start from the position that was
    // kept, not from the end of the data.
    stream.Seek(-3, FbxFile::eCurrent);
    EXPECT_EQ(stream.GetPosition(), 12);
    EXPECT_EQ(stream.GetError(), 0);
}

TEST(AssimpStream, OverwritesInsideAndGrowsAtTheEnd)
{
    FileStreamAssimp stream = filledStream(8);
    const auto patch = bytes(4, 200);
    // Four bytes at offset 6 of 8: two replace old ones and two are added, so the size becomes 10,
    // not 12.
    stream.Seek(6, FbxFile::eBegin);
    EXPECT_EQ(stream.Write(patch.data(), patch.size()), 4u);
    ASSERT_EQ(stream.data().size(), 10u);
    EXPECT_EQ(stream.data()[5], 5);
    EXPECT_EQ(stream.data()[6], 200);
    EXPECT_EQ(stream.data()[9], 203);
    // An empty write reports 0 bytes, as a failed one does, but leaves the buffer as it was.
    EXPECT_EQ(stream.Write(patch.data(), 0), 0u);
    EXPECT_EQ(stream.data().size(), 10u);
}

// SetPosition differs from Seek, which keeps a position past the end. Here 1000 becomes 20, and
// even the largest 64-bit value is clamped without an error.
TEST(AssimpStream, SetPositionClampsToTheBufferSize)
{
    FileStreamAssimp stream = filledStream(20);
    stream.SetPosition(7);
    EXPECT_EQ(stream.GetPosition(), 7);
    stream.SetPosition(1000);
    EXPECT_EQ(stream.GetPosition(), 20);
    stream.SetPosition(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(stream.GetPosition(), 20);
    EXPECT_EQ(stream.GetError(), 0);
}

// Positions that would read or write outside any buffer are refused: the position stays, the error
// is set, and no byte moves.
TEST(AssimpStream, RefusesNegativeAndHugePositions)
{
    struct Case {
        const char* name;
        std::int64_t offset;
        FbxFile::ESeekPos origin;
    };
    const std::int64_t max = FileStreamAssimp::kMaxSize;
    // Each case starts at position 4 of 10 bytes. From the end, 10 - 11 gives -1, and from here 4
    // - 5 gives -1. The two largest offsets would overflow a signed 64-bit sum, so they have to be
    // refused without relying on that addition.
    const Case cases[] = {
        {"negative from the beginning", -1, FbxFile::eBegin},
        {"before the beginning from the end", -11, FbxFile::eEnd},
        {"before the beginning from here", -5, FbxFile::eCurrent},
        {"most negative", std::numeric_limits<std::int64_t>::min(), FbxFile::eBegin},
        {"beyond the largest stream", max + 1, FbxFile::eBegin},
        {"largest offset from here", std::numeric_limits<std::int64_t>::max(), FbxFile::eCurrent},
        {"largest offset from the end", std::numeric_limits<std::int64_t>::max(), FbxFile::eEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stream for each case, so an error or position left by one can't decide the next.
        FileStreamAssimp stream = filledStream(10);
        // A start other than 0 tells a position that stayed from one that was reset.
        stream.Seek(4, FbxFile::eBegin);
        stream.Seek(c.offset, c.origin);
        EXPECT_EQ(stream.GetPosition(), 4);
        EXPECT_EQ(stream.GetError(), 1);
        EXPECT_FALSE(stream.getErrorString().empty());
        stream.ClearError();
        EXPECT_EQ(stream.GetError(), 0);
        EXPECT_TRUE(stream.getErrorString().empty());
        std::uint8_t out[4];
        // The stream stays usable after a refused seek: once the error is cleared, reading goes on
        // from byte 4.
        EXPECT_EQ(stream.Read(out, 4), 4u);
        EXPECT_EQ(out[0], 4);
    }

    FileStreamAssimp stream = filledStream(10);
    stream.SetPosition(3);
    // A negative position is refused rather than clamped to 0, unlike one that is too large.
    stream.SetPosition(-1);
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(stream.GetError(), 1);
}

TEST(AssimpStream, WriteAtTheLargestPositionFailsWithoutGrowing)
{
    FileStreamAssimp stream = filledStream(10);
    // kMaxSize itself is a valid position, the last one Seek accepts. A byte written there would
    // end one past the limit, so the write must fail before it fills the gap; otherwise the
    // 10-byte buffer would grow to the maximum size.
    stream.Seek(FileStreamAssimp::kMaxSize, FbxFile::eBegin);
    EXPECT_EQ(stream.GetError(), 0);
    const std::uint8_t one = 1;
    EXPECT_EQ(stream.Write(&one, 1), 0u);
    EXPECT_EQ(stream.GetError(), 1);
    EXPECT_EQ(stream.getErrorString(), "Failed to write 1 bytes to output");
    EXPECT_EQ(stream.data().size(), 10u);
    EXPECT_EQ(stream.GetPosition(), FileStreamAssimp::kMaxSize);
}

// Close rewinds but doesn't discard, and Open on a write stream that already has data doesn't
// clear it. Code that wants an empty buffer can't get one by reopening.
TEST(AssimpStream, CloseKeepsTheBufferAndReopenRewinds)
{
    FileStreamAssimp stream = filledStream(5);
    stream.Seek(3, FbxFile::eBegin);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.data().size(), 5u);
    EXPECT_TRUE(stream.Open(nullptr));
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.data().size(), 5u);
}

// The first stream has neither a format nor data, yet the message is about the format, so that
// check comes first. The second has a format and is open but was never written to, which leads to
// the other message.
TEST(AssimpStream, ExportWithoutFormatOrDataFails)
{
    FileStreamAssimp noFormat("/tmp/x.obj", nullptr, "");
    EXPECT_FALSE(noFormat.writeBufferToAssimp());
    EXPECT_EQ(noFormat.getErrorString(), "Unspecified export format, cannot write file.");
    EXPECT_EQ(noFormat.GetError(), 1);

    FileStreamAssimp empty("/tmp/x.obj", nullptr, "obj");
    ASSERT_TRUE(empty.Open(nullptr));
    EXPECT_FALSE(empty.writeBufferToAssimp());
    EXPECT_EQ(empty.GetError(), 1);
    EXPECT_NE(empty.getErrorString().find("no data"), std::string::npos);
}

// Only the import extensions of the format table reach Assimp; others fail before any worker runs.
TEST(AssimpStream, ReadStreamRefusesFormatsOutsideTheTable)
{
    // The last path has a dot only in its folder name. The extension must come from the final path
    // component, or "dir.obj" would pass as an OBJ file.
    for (const char* path : {"/tmp/model.blend", "/tmp/model.3ds", "/tmp/model", "/tmp/dir.obj/model"}) {
        SCOPED_TRACE(path);
        SceneContainer::SceneMetadata metadata;
        FileStreamAssimp stream(path, &metadata, "");
        EXPECT_FALSE(stream.Open(nullptr));
        EXPECT_EQ(stream.GetState(), fbxsdk::FbxStream::eClosed);
        EXPECT_EQ(stream.GetError(), 1);
        EXPECT_FALSE(stream.getErrorString().empty());
        EXPECT_TRUE(metadata.format.empty());
    }
}

} // namespace
