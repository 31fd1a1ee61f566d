// The rewriting of engine and job texts against a scene built in the document.
#include "DataProcessing.h"
#include "DataProcessingScheduler.h"
#include "ErrorMessageParser.h"
#include "Logging.h"
#include "ScriptedEngine.h"
#include "TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <spdlog/sinks/sink.h>

using namespace testscene;

namespace {

// The UTF-8 bytes of U+03C1, which stands on both sides of a density number in the texts to
// rewrite.
const std::string rho = "\xCF\x81";

// parse edits its argument in place; taking the text by value lets a test pass a literal and
// compare the result.
std::string parsed(const uuids::uuid& scene, std::string text)
{
    ErrorMessageParser::parse(scene, text);
    return text;
}

class MessageRewriting : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Every rewrite is logged; the logger's sink stays off, so this only exercises the lines.
        initializeLogger();
        // The braces and %s in the third name must come through literally, even where the name
        // passes through formatted logging. The density tests show this scene's unit as m and its
        // scale as 2.
        scene = makeScene({{"Cube", 1}, {"Plane", 1}, {"Cone {0} %s", 1}}, 2, 2.0);
        millimetres = makeScene({{"Part", 1}}, 0, 0.0);
        // The order matters: position 0 of the run is object 2 and position 1 is object 0, so a
        // position can be told apart from an object id.
        runJobOver({2, 0});
    }

    // Leaves the given objects as the last job's processed objects.
    static void runJobOver(const std::vector<unsigned>& ids)
    {
        DataProcessing::setPackEngine(scripted::install({}));
        JobRecorder recorder(scene);
        DataProcessingScheduler::start(SceneSettings(3), scene, ids.front(), ids, recorder.callback());
        ASSERT_TRUE(recorder.waitForEnd());
        // Put back only after the job has ended, so that the whole job runs on the scripted
        // engine.
        DataProcessing::setPackEngine(PackEngine{});
    }

    // Static because SetUpTestSuite runs once, while each test gets a new fixture object.
    static inline uuids::uuid scene;
    static inline uuids::uuid millimetres;
};

// "Object 1:" names the scene's object 1, Plane, but "Unwrapping failed for object 1" means
// position 1 of the last run, which is Cube; position 2 is past that run's two entries and stays.
// Densities are divided by the unit scale: 12.34 / 2 = 6.17, and 2469135.6 / 2 = 1234567.8, shown
// as 1.23457e+06. 4294967296 is one more than 32 bits can hold, so that text stays unchanged.
TEST_F(MessageRewriting, RuleTable)
{
    // A fresh id that belongs to no scene: object names then come out empty, and densities use cm
    // with scale 1.
    const uuids::uuid unknown = uuids::uuid_system_generator{}();
    const struct {
        const char* label;
        const uuids::uuid& scene;
        std::string text;
        std::string expected;
    } cases[] = {
        {"engine warning", scene, "Object 1: No uv data provided for this object.", "Plane: No uv data provided for this object."},
        {"name with braces", scene, "Object 2: x", "Cone {0} %s: x"},
        {"object the scene lacks", scene, "Object 9: x", ": x"},
        {"unknown scene", unknown, "Object 0: x", ": x"},
        {"no number", scene, "Object : x", "Object : x"},
        {"number past 32 bits", scene, "Object 4294967296: x", "Object 4294967296: x"},
        {"missing UVs", scene, "Packing failed: No uv data provided for object 2 (channel 3)",
         "Packing failed: No uv data provided for object Cone {0} %s"},
        {"unwrapping failed", scene, "Unwrapping failed for object 1. Bad data", "Unwrapping failed for object Cube. Bad data"},
        {"unwrapping failed past the run", scene, "Unwrapping failed for object 2. Bad data",
         "Unwrapping failed for object 2. Bad data"},
        {"summary", scene, "87.512%  |  " + rho + "12.34" + rho + "  |  1.52s", "87.512%  |  6.17px/m  |  1.52s"},
        {"six significant digits", scene, rho + "2469135.6" + rho, "1.23457e+06px/m"},
        {"unit scale 0 counts as 1", millimetres, rho + "12.34" + rho, "12.34px/mm"},
        {"summary of an unknown scene", unknown, rho + "12.34" + rho, "12.34px/cm"},
        {"prefix then density", scene, "Object 0: " + rho + "5" + rho, "Cube: 2.5px/m"},
        {"density that is no number", scene, "a\n" + rho + "many" + rho, "a\n" + rho + "many" + rho},
        {"line feeds become spaces", scene, "first\nsecond\n", "first second "},
        {"prefix over several lines", scene, "Object 0:\nsecond line", "Cube: second line"},
        {"carriage return blocks every rule", scene, "Object 0: a\r\nb" + rho + "1" + rho, "Object 0: a\r b" + rho + "1" + rho},
        {"no pattern", scene, "Overflow in the UV space detected", "Overflow in the UV space detected"},
        {"empty", scene, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.scene, c.text), c.expected) << c.label;
}

TEST_F(MessageRewriting, UnreadableNumbersAreLoggedAsErrors)
{
    // Opens the sinks for errors only, so the lines logged for ordinary rewrites stay out of the
    // captured output.
    for (auto& sink : logger->sinks())
        sink->set_level(spdlog::level::err);
    testing::internal::CaptureStdout();
    // The line feed survives too: when a number can't be read, the text is left as it was.
    EXPECT_EQ(parsed(scene, "Object :\nx"), "Object :\nx");
    const std::string out = testing::internal::GetCapturedStdout();
    // The sinks are shared by the whole program, so they are silenced again before the checks.
    for (auto& sink : logger->sinks())
        sink->set_level(spdlog::level::off);
    EXPECT_NE(out.find("Parsing encountered an error for string Object :\nx"), std::string::npos) << out;
    EXPECT_NE(out.find("Exception: "), std::string::npos) << out;
}

TEST_F(MessageRewriting, LongAndHostileTextsComeBackUsable)
{
    const std::string filler(40 * 1024, 'x');
    const std::string digits(40 * 1024, '9');
    EXPECT_EQ(parsed(scene, "Object 0:" + filler), "Cube:" + filler);
    EXPECT_EQ(parsed(scene, "Object " + digits + ": x"), "Object " + digits + ": x");
    // This rule drops all that follows the object number, so the filler disappears.
    EXPECT_EQ(parsed(scene, "Packing failed: No uv data provided for object 1" + filler),
              "Packing failed: No uv data provided for object Plane");
    EXPECT_EQ(parsed(scene, filler + rho + "4" + rho + filler), filler + "2px/m" + filler);
    EXPECT_EQ(parsed(scene, filler + rho + filler + rho), filler + rho + filler + rho);

    std::string lines;
    for (int i = 0; i < 10000; ++i)
        lines += "Object 1: line\n";
    std::string expectedLines = lines;
    std::replace(expectedLines.begin(), expectedLines.end(), '\n', ' ');
    // Only the prefix at the very start is rewritten: substr(8) skips "Object 1" and keeps the
    // colon, and the later lines still say "Object 1:".
    EXPECT_EQ(parsed(scene, lines), "Plane" + expectedLines.substr(8));

    // Random bytes hold carriage returns, which stop every rule: only the line feeds change.
    std::mt19937 random(99);
    for (int round = 0; round < 20; ++round) {
        std::string noise(64 * 1024, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() & 0xFF);
        // The expectations below hold only with a carriage return present; 65536 random bytes
        // contain about 256 on average.
        ASSERT_NE(noise.find('\r'), std::string::npos);
        std::string expected = noise;
        std::replace(expected.begin(), expected.end(), '\n', ' ');
        const std::string prefixed = "Object 0:" + noise;
        EXPECT_EQ(parsed(scene, noise), expected);
        // Even a valid prefix stays when a carriage return follows anywhere in the text.
        EXPECT_EQ(parsed(scene, prefixed), "Object 0:" + expected);
    }
}

} // namespace
