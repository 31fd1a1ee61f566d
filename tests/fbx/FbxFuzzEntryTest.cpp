// The fuzz target's entry, run on damaged copies of small files of every encoding in the sanitizer
// builds, so the object layer and both writers meet broken input on every CI run, not only when
// someone runs the fuzzer.

#include <random>

#include <gtest/gtest.h>

#include "FbxFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FbxFuzzEntry, SurvivesDamagedFilesOfEveryEncoding)
{
    const std::vector<fixture::Encoding> encodings = {
        {"binary 7400 compressed", 7400, 1}, {"binary 7500 plain", 7500, 0}, {"ASCII", 7400, 2}};
    std::mt19937 rng(2026);
    for (const fixture::Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        const auto original = fixture::encodedTransformScene(e);
        LLVMFuzzerTestOneInput(original.data(), original.size());
        for (int round = 0; round < 1500; ++round) {
            auto bytes = original;
            const int edits = 1 + static_cast<int>(rng() % 6);
            for (int i = 0; i < edits; ++i) {
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 3) {
                case 0: bytes[at] = static_cast<std::uint8_t>(rng()); break;
                case 1: bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ (1u << (rng() % 8))); break;
                default: bytes.resize(at + 1); break;
                }
            }
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
    }
}

TEST(FbxFuzzEntry, ReadsAMemoryBombWithinTheReadBudget)
{
    // 1.5 GiB of arrays in a file of about 1.6 MB: the budget of that size is about 360 MiB.
    const auto bomb = fixture::memoryBomb(24, 64u << 20);
    const std::int64_t growth = fixture::peakMemoryGrowth([&] { LLVMFuzzerTestOneInput(bomb.data(), bomb.size()); });
    ASSERT_GE(growth, 0) << "the child did not end normally";
    EXPECT_LT(growth, std::int64_t{1} << 30);
}

} // namespace
