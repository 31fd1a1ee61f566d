/*
 * Checks reading and writing of length-prefixed frames on C streams. Temporary files stand in for
 * the pipes: streamOf fills one and rewinds it, readFrame takes a frame from it, and the tests
 * compare the status, the announced length and the payload. A frame is a four-byte length, lowest
 * byte first, followed by that many bytes of body.
 */
#include "CmdFraming.h"
#include "CmdTestMessages.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A stream that yields exactly `bytes` and then ends.
File streamOf(const std::string& bytes)
{
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // Rewinding is required between writing and reading the same stream, and it puts the reader at
    // the first byte.
    std::rewind(file.get());
    return file;
}

TEST(CmdFraming, ReadsOneCompleteFrameAndNothingAfterIt)
{
    File input = streamOf(cmdtest::frame("hello") + "rest");
    const ReceivedFrame frame = readFrame(input.get());
    EXPECT_EQ(frame.status, FrameStatus::Complete);
    EXPECT_EQ(frame.payload, "hello");
    char rest[5] = {};
    // The bytes after the frame must still be in the stream, since they would belong to the next
    // frame.
    EXPECT_EQ(std::fread(rest, 1, 4, input.get()), 4u);
    EXPECT_STREQ(rest, "rest");
}

TEST(CmdFraming, EmptyBodyIsComplete)
{
    File input = streamOf(cmdtest::frame(""));
    const ReceivedFrame frame = readFrame(input.get());
    EXPECT_EQ(frame.status, FrameStatus::Complete);
    EXPECT_TRUE(frame.payload.empty());
}

TEST(CmdFraming, IncompleteLengthGivesAnEmptyPayload)
{
    // Zero bytes is the plain end of input; one to three bytes are a length cut short. Both give
    // NoLength.
    for (size_t bytes = 0; bytes < 4; ++bytes) {
        File input = streamOf(std::string(bytes, '\x05'));
        const ReceivedFrame frame = readFrame(input.get());
        EXPECT_EQ(frame.status, FrameStatus::NoLength) << bytes;
        EXPECT_TRUE(frame.payload.empty());
    }
}

TEST(CmdFraming, ABodyCutShortIsReportedWithWhatArrived)
{
    // Keeps the length and 70000 of the 100000 announced bytes.
    File input = streamOf(cmdtest::frame(std::string(100000, 'x')).substr(0, 4 + 70000));
    const ReceivedFrame frame = readFrame(input.get());
    EXPECT_EQ(frame.status, FrameStatus::Truncated);
    EXPECT_EQ(frame.announced, 100000u);
    EXPECT_EQ(frame.payload.size(), 70000u);
}

// Under the address sanitizer, reserving the announced 4 GiB up front would abort this test.
TEST(CmdFraming, AHugeAnnouncedLengthReservesNothingAhead)
{
    File input = streamOf(std::string("\xff\xff\xff\xff", 4) + "abc");
    const ReceivedFrame frame = readFrame(input.get());
    EXPECT_EQ(frame.status, FrameStatus::Truncated);
    EXPECT_EQ(frame.announced, 0xffffffffu);
    EXPECT_EQ(frame.payload, "abc");
    // With three bytes received, the buffer must stay below 1 MiB, so it has to grow with the data
    // and not with the announcement.
    EXPECT_LT(frame.payload.capacity(), 1u << 20);
}

TEST(CmdFraming, WritesLengthThenBody)
{
    File output(std::tmpfile());
    ASSERT_TRUE(writeFrame(output.get(), std::string("a\0b", 3)));
    std::rewind(output.get());
    char bytes[8] = {};
    // Asks for one byte more than expected: getting seven shows that nothing follows the four
    // length bytes and three body bytes.
    ASSERT_EQ(std::fread(bytes, 1, 8, output.get()), 7u);
    EXPECT_EQ(std::string(bytes, 7), std::string("\x03\0\0\0a\0b", 7));
}

} // namespace
