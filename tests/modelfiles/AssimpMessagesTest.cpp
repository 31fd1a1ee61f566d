// The worker's messages: round trips, and replies damaged the way a dying worker damages them.

#include <gtest/gtest.h>

#include <ModelFileWorkerMessages.h>

namespace {

using namespace modelworker;

TEST(AssimpWorkerMessages, RequestsRoundTrip)
{
    // The memory limit is larger than 32 bits can hold, so a field narrowed on the way would come
    // back changed. The path has a space to show that it isn't split.
    ImportRequest import{"/models/a b.obj", {70, 1234567890123ull}};
    ImportRequest importBack;
    RequestKind kind{};
    const auto importBytes = encodeRequest(import);
    // The kind can be read before the rest is decoded, which lets a receiver choose the matching
    // request type.
    ASSERT_TRUE(requestKind(importBytes, kind));
    EXPECT_EQ(kind, RequestKind::Import);
    ASSERT_TRUE(decodeRequest(importBytes, importBack));
    EXPECT_EQ(importBack.path, import.path);
    EXPECT_EQ(importBack.limits.cpuSeconds, 70u);
    EXPECT_EQ(importBack.limits.memoryBytes, 1234567890123ull);

    ExportRequest exportRequest;
    // The 0 and 255 would expose code that treats the document as text, ending at a zero or
    // changing high bytes.
    exportRequest.fbx = {1, 2, 3, 0, 255};
    exportRequest.path = "/out/x.glb";
    exportRequest.formatId = "glb2";
    exportRequest.rootTransform[3] = 7.5;
    exportRequest.unitScale = 2.54;
    ExportRequest exportBack;
    const auto exportBytes = encodeRequest(exportRequest);
    ASSERT_TRUE(requestKind(exportBytes, kind));
    EXPECT_EQ(kind, RequestKind::Export);
    ASSERT_TRUE(decodeRequest(exportBytes, exportBack));
    EXPECT_EQ(exportBack.fbx, exportRequest.fbx);
    EXPECT_EQ(exportBack.formatId, "glb2");
    EXPECT_EQ(exportBack.rootTransform, exportRequest.rootTransform);
    // An exact comparison on purpose: the double has to arrive unchanged, not merely close.
    EXPECT_EQ(exportBack.unitScale, 2.54);
    EXPECT_FALSE(decodeRequest(importBytes, exportBack)); // the kinds do not mix
}

// Two results are kept apart here. The return value of decodeReply says whether the bytes form a
// valid message, and succeeded says whether the job worked. A well-formed failure therefore
// returns true with succeeded false, and its texts are in failure.
TEST(AssimpWorkerMessages, RepliesRoundTrip)
{
    ImportReply reply;
    reply.format = "gltf glb";
    reply.rootTransform[0] = 100.0;
    reply.fbx = {'K', 'a', 'y'};
    reply.refusedReferences = {"../../etc/passwd", "textures/link.png"};
    ImportReply back;
    bool succeeded = false;
    JobFailure failure;
    ASSERT_TRUE(decodeReply(encodeReply(reply), back, succeeded, failure));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(back.format, reply.format);
    EXPECT_EQ(back.rootTransform, reply.rootTransform);
    EXPECT_EQ(back.fbx, reply.fbx);
    EXPECT_EQ(back.refusedReferences, reply.refusedReferences);

    ExportReply exportBack;
    ASSERT_TRUE(decodeReply(encodeReply(ExportReply{}), exportBack, succeeded, failure));
    EXPECT_TRUE(succeeded);

    ASSERT_TRUE(decodeReply(encodeFailure(RequestKind::Import, {"PLY: bad header", {}}), back, succeeded, failure));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure.reason, "PLY: bad header");
    EXPECT_EQ(failure.libraryWords, "");
    const auto exportFailure = encodeFailure(RequestKind::Export, {"The file could not be written: /out/x.3ds", "No exporter"});
    ASSERT_TRUE(decodeReply(exportFailure, exportBack, succeeded, failure));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure.reason, "The file could not be written: /out/x.3ds");
    EXPECT_EQ(failure.libraryWords, "No exporter");
    // Runs from 0 bytes to one short of the whole, so the empty message is included and the
    // complete one, which decodes, is not.
    for (std::size_t cut = 0; cut < exportFailure.size(); ++cut) {
        const std::vector<std::uint8_t> part(exportFailure.begin(), exportFailure.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(decodeReply(part, exportBack, succeeded, failure)) << cut;
    }
}

// Every cut of a reply, a wrong kind, a request in place of a reply, and lengths or counts beyond the
// bytes are all refused; none reads past the bytes (the sanitizer build checks that).
TEST(AssimpWorkerMessages, BrokenRepliesAreRefused)
{
    ImportReply reply;
    reply.format = "obj";
    // With a format, a document and one reference all filled in, the cuts below fall inside every
    // kind of field as well as between them.
    reply.fbx.assign(64, 7);
    reply.refusedReferences = {"../secret.mtl"};
    const auto good = encodeReply(reply);
    ImportReply back;
    bool succeeded = true;
    JobFailure error;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(decodeReply(part, back, succeeded, error)) << cut;
    }
    // A surplus byte is refused too: the decoder must end exactly at the last byte, not just find
    // enough of them.
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(decodeReply(longer, back, succeeded, error));

    ExportReply exportBack;
    // Both messages are intact here and only their type is wrong: first an import reply read as an
    // export reply, then a request read as a reply.
    EXPECT_FALSE(decodeReply(good, exportBack, succeeded, error));
    EXPECT_FALSE(decodeReply(encodeRequest(ImportRequest{"/x.obj", {}}), back, succeeded, error));

    auto hugeLength = encodeReply(ImportReply{});
    // Six bytes come before the format text's 8-byte length, which is stored low byte first, so
    // its top byte is at 6 + 7 = 13. A change to the message header moves this index.
    hugeLength[6 + 7] = 0xFF; // top byte of the format text's length
    EXPECT_FALSE(decodeReply(hugeLength, back, succeeded, error));

    auto hugeCount = encodeReply(reply);
    // Counted from the end: 13 characters of "../secret.mtl", their 8-byte length, then the 4-byte
    // count, whose top byte is at +3. The count goes from 1 to 0xFF000001, over four billion. This
    // holds only while the reference list is the last field and has this single entry.
    hugeCount[hugeCount.size() - 8 - 13 - 4 + 3] = 0xFF; // top byte of the refused-reference count
    EXPECT_FALSE(decodeReply(hugeCount, back, succeeded, error));
    auto exportTail = encodeReply(ExportReply{});
    exportTail.push_back(1);
    EXPECT_FALSE(decodeReply(exportTail, exportBack, succeeded, error));

    // Long enough that the refusal can't come from a short message alone; the content has to be
    // checked.
    std::vector<std::uint8_t> garbage(100, 0x5A);
    EXPECT_FALSE(decodeReply(garbage, back, succeeded, error));
    RequestKind kind{};
    EXPECT_FALSE(requestKind(garbage, kind));
}

} // namespace
