// The real executable as a host plug-in sees it: one framed request on stdin, frames on stdout.
#include "ChildProcess.h"
#include "CmdExpectedTexts.h"
#include "CmdTestMessages.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cmdtest::Reply;

enum class Form { Binary, Json };

std::string formName(Form form) { return form == Form::Binary ? "binary" : "json"; }

std::vector<std::string> connectArguments(Form form)
{
    if (form == Form::Json)
        return {"connect", "json"};
    return {"connect"};
}

std::string request(Form form, const CmdOptions& options, const std::vector<CmdGeometry>& objects,
                    cmdtest::Version version = cmdtest::currentVersion)
{
    return form == Form::Binary ? cmdtest::binaryRequest(options, objects, version)
                                : cmdtest::jsonRequest(options, objects, version);
}

Reply parse(Form form, const std::string& body)
{
    return form == Form::Binary ? cmdtest::parseBinaryReply(body) : cmdtest::parseJsonReply(body);
}

cmdtest::ChildRun serve(Form form, const std::string& input)
{
    return cmdtest::runChild(QUENNIX_EXECUTABLE, connectArguments(form), input);
}

// Every run of the command mode ends with exit code 0 and one final frame; the frames before it are
// progress. Returns the final reply.
Reply finalReply(Form form, const cmdtest::ChildRun& run)
{
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.leftover.empty());
    EXPECT_TRUE(run.errorOutput.empty()) << run.errorOutput;
    if (run.frames.empty()) {
        ADD_FAILURE() << "no frame at all";
        return {};
    }
    for (size_t i = 0; i + 1 < run.frames.size(); ++i)
        EXPECT_EQ(parse(form, run.frames[i].body).type, 1u) << "frame " << i << " is not progress";
    return parse(form, run.frames.back().body);
}

std::string errorOf(Form form, const std::string& input)
{
    const cmdtest::ChildRun run = serve(form, cmdtest::frame(input));
    const Reply reply = finalReply(form, run);
    EXPECT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(reply.type, 2u);
    return reply.message;
}

double triangleArea3D(const SimpleLibVertex& a, const SimpleLibVertex& b, const SimpleLibVertex& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return std::sqrt(cx * cx + cy * cy + cz * cz) / 2.0;
}

// Surface area of an object whose polygons are planar and convex.
double surfaceArea(const CmdGeometry& object)
{
    double total = 0.0;
    size_t corner = 0;
    for (uint32_t size : object.polygons) {
        const auto at = [&](uint32_t i) { return object.geoVertices[object.geoIndices[corner + i]]; };
        for (uint32_t i = 1; i + 1 < size; ++i)
            total += triangleArea3D(at(0), at(i), at(i + 1));
        corner += size;
    }
    return total;
}

// The unwrap mode that leaves every chart free to move: the binary form maps its values 1 and 4 onto
// "keep every polygon", the JSON form passes the value on (1 locks nothing).
CmdGeometry movable(Form form, CmdGeometry object)
{
    object.options.unwrapMode = form == Form::Binary ? 0 : 1;
    return object;
}

// The UV of every polygon corner, as the reply gives it.
std::vector<std::array<double, 2>> cornerUVs(const cmdtest::ReplyObject& object)
{
    std::vector<std::array<double, 2>> corners;
    for (uint32_t index : object.uvIndices)
        corners.push_back(object.uvVertices.at(index));
    return corners;
}

class CommandMode : public testing::TestWithParam<Form> {};

INSTANTIATE_TEST_SUITE_P(Forms, CommandMode, testing::Values(Form::Binary, Form::Json),
                         [](const auto& info) { return formName(info.param); });

TEST_P(CommandMode, PacksTwoObjects)
{
    const Form form = GetParam();
    const std::vector<CmdGeometry> objects = {movable(form, cmdtest::quadGrid(11, "Crate", 3, 2)),
                                              movable(form, cmdtest::blockChartGrid(22, "Barrel", 4, 4, 2, 2.0))};
    CmdOptions options;
    options.width = 512;
    options.height = 512;
    const cmdtest::ChildRun run = serve(form, cmdtest::frame(request(form, options, objects)));
    const Reply reply = finalReply(form, run);
    ASSERT_EQ(reply.type, 0u) << reply.message;
    ASSERT_EQ(reply.objects.size(), 2u);

    double packed = 0.0;
    double surface = 0.0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const cmdtest::ReplyObject& got = reply.objects[i];
        EXPECT_EQ(got.id, objects[i].id);
        EXPECT_EQ(got.uvIndices.size(), objects[i].geoIndices.size());
        EXPECT_FALSE(got.uvVertices.empty());
        for (uint32_t index : got.uvIndices)
            ASSERT_LT(index, got.uvVertices.size());
        for (const auto& uv : got.uvVertices) {
            EXPECT_TRUE(uv[0] >= 0.0 && uv[0] <= 1.0 && uv[1] >= 0.0 && uv[1] <= 1.0) << uv[0] << ", " << uv[1];
        }
        packed += cmdtest::packedArea(got, objects[i].polygons);
        surface += surfaceArea(objects[i]);
    }
    // Coverage is the packed area summed over the objects, each packed into a square of its own;
    // density is width * sqrt(UV area / surface area).
    EXPECT_GT(reply.coverage, 0.0);
    EXPECT_LE(reply.coverage, static_cast<double>(objects.size()));
    EXPECT_NEAR(reply.coverage, packed, 1e-9);
    EXPECT_NEAR(reply.density, 512.0 * std::sqrt(packed / surface), 1e-6 * reply.density);
}

TEST_P(CommandMode, LockedPolygonsKeepTheirUVs)
{
    const Form form = GetParam();
    CmdGeometry object = cmdtest::quadGrid(5, "Locked", 12, 12);
    object.options.unwrapMode = form == Form::Binary ? 1 : 3;
    // UVs that use every bit of their doubles come back bit-exact, in both forms.
    for (size_t v = 0; v < object.uvVertices.size(); ++v) {
        SimpleLibVertex& uv = object.uvVertices[v];
        uv.x = 0.02 + 0.039 * uv.x + 1e-5 * std::sqrt(double(v + 2));
        uv.y = 0.02 + 0.039 * uv.y + 1e-5 * std::cbrt(double(v + 3));
    }
    const Reply reply = finalReply(form, serve(form, cmdtest::frame(request(form, CmdOptions{}, {object}))));
    ASSERT_EQ(reply.type, 0u) << reply.message;
    const auto corners = cornerUVs(reply.objects.at(0));
    ASSERT_EQ(corners.size(), object.uvIndices.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const SimpleLibVertex& sent = object.uvVertices[object.uvIndices[i]];
        EXPECT_EQ(corners[i][0], sent.x) << "corner " << i;
        EXPECT_EQ(corners[i][1], sent.y) << "corner " << i;
    }
}

TEST_P(CommandMode, ErrorsAreOneFrameWithTheirText)
{
    const Form form = GetParam();
    const auto broken = [](std::function<void(CmdGeometry&)> change) {
        CmdGeometry object = cmdtest::quadGrid(1, "Box", 2, 1);
        change(object);
        return std::vector<CmdGeometry>{cmdtest::quadGrid(0, "Fine", 1, 1), object};
    };
    // The binary form sends names as they are, the JSON form as JSON text.
    const std::string box = form == Form::Binary ? "Box" : "\"Box\"";
    struct Case {
        const char* what;
        std::vector<CmdGeometry> objects;
        std::string error;
    };
    const Case cases[] = {
        {"empty request", {}, cmdtest::emptyRequestText},
        {"no positions", broken([](CmdGeometry& o) { o.geoVertices.clear(); }),
         cmdtest::objectText(box, "it has no vertex positions (geoVertices is empty).")},
        {"no corners", broken([](CmdGeometry& o) { o.geoIndices.clear(); }),
         cmdtest::objectText(box, "it has no polygon corners (geoIndices is empty).")},
        {"no polygons", broken([](CmdGeometry& o) { o.polygons.clear(); }),
         cmdtest::objectText(box, "it has no polygons (polygons is empty).")},
        {"UV index count", broken([](CmdGeometry& o) { o.uvIndices.resize(5); }),
         cmdtest::objectText(box, "geoIndices has 8 entries but uvIndices has 5 entries; both need one entry per polygon corner.")},
        {"polygon sizes", broken([](CmdGeometry& o) { o.polygons = {4, 3}; }),
         cmdtest::objectText(box, "the polygon sizes add up to 7 corners (geoIndices has 8).")},
        {"position index", broken([](CmdGeometry& o) { o.geoIndices[3] = 6; }),
         cmdtest::objectText(box, "geoIndices holds the out-of-range position index 6.")},
        {"UV index", broken([](CmdGeometry& o) { o.uvIndices[7] = 8; }),
         cmdtest::objectText(box, "uvIndices holds the out-of-range UV vertex index 8.")},
        {"seam index", broken([](CmdGeometry& o) { o.customSeams = {0, 6}; }),
         cmdtest::objectText(box, "customSeams holds the out-of-range position index 6; seams must join existing positions.")},
        {"pinned number", broken([form](CmdGeometry& o) { o.options.unwrapMode = form == Form::Binary ? 0 : 2; o.pinned = {0, 2}; }),
         cmdtest::objectText(box, "pinned holds the out-of-range polygon number 2.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(form, request(form, CmdOptions{}, c.objects)), c.error) << c.what;
    // The binary form sends seams as pairs, so only JSON can send an odd count.
    if (form == Form::Json) {
        EXPECT_EQ(errorOf(form, request(form, CmdOptions{}, broken([](CmdGeometry& o) { o.customSeams = {1}; }))),
                  cmdtest::objectText(box, "customSeams holds an odd number of values; seams are pairs of position indices."));
    }

    const std::vector<CmdGeometry> fine = {cmdtest::quadGrid(1, "a", 1, 1)};
    EXPECT_EQ(errorOf(form, request(form, CmdOptions{}, fine, {1, 0, 1})), cmdtest::newerVersionText);
    EXPECT_EQ(errorOf(form, request(form, CmdOptions{}, fine, {0, 9, 0})), cmdtest::olderVersionText);
}

// The engine skips an object it cannot read (here a UV coordinate that is not finite); a success reply
// would carry that object without UVs, so the host gets the engine's reason instead.
TEST_P(CommandMode, AnObjectTheEngineSkipsIsAnErrorWithItsReason)
{
    const Form form = GetParam();
    CmdGeometry broken = movable(form, cmdtest::quadGrid(2, "Box", 2, 1));
    broken.uvVertices[5].x = form == Form::Binary ? std::nan("") : HUGE_VAL;
    std::string body = request(form, CmdOptions{}, {movable(form, cmdtest::quadGrid(1, "Fine", 1, 1)), broken});
    if (form == Form::Json) {
        // The JSON writer spells an infinity "Infinity", which is not JSON; 1e400 parses as one.
        const size_t at = body.find("Infinity");
        ASSERT_NE(at, std::string::npos);
        body.replace(at, 8, "1e400");
    }
    const std::string error = errorOf(form, body);
    const std::string lead = cmdtest::objectText(form == Form::Binary ? "Box" : "\"Box\"", "");
    EXPECT_EQ(error.rfind(lead, 0), 0u) << error;
    EXPECT_GT(error.size(), lead.size()) << error;
}

// The engine fails the whole call for one object (here UVs that all lie on one point); the host learns which.
TEST_P(CommandMode, AnEngineFailureNamesItsObject)
{
    const Form form = GetParam();
    CmdGeometry flat = movable(form, cmdtest::quadGrid(2, "Flat", 2, 1));
    for (SimpleLibVertex& uv : flat.uvVertices)
        uv = {0.5, 0.5, 0.0};
    const std::string body = request(form, CmdOptions{}, {movable(form, cmdtest::quadGrid(1, "Fine", 1, 1)), flat});
    EXPECT_EQ(errorOf(form, body), cmdtest::objectText(form == Form::Binary ? "Flat" : "\"Flat\"",
                                                       "UV map has area of zero. Unable to repack."));
}

TEST_P(CommandMode, ABodyCutShortIsRefused)
{
    const Form form = GetParam();
    const std::string body = request(form, CmdOptions{}, {cmdtest::quadGrid(1, "a", 2, 2)});
    // Cut inside the last list, where zero padding would still have decoded.
    const std::string cut = cmdtest::frame(body).substr(0, 4 + body.size() - 3);
    const cmdtest::ChildRun run = serve(form, cut);
    const Reply reply = finalReply(form, run);
    EXPECT_EQ(reply.type, 2u);
    EXPECT_EQ(reply.message, cmdtest::truncatedText(body.size() - 3, body.size()));

    // A length of FF FF FF FF with a few bytes behind it.
    const cmdtest::ChildRun huge = serve(form, std::string("\xff\xff\xff\xff", 4) + "abc");
    EXPECT_EQ(finalReply(form, huge).message, cmdtest::truncatedText(3, 0xffffffffu));
}

TEST_P(CommandMode, NoRequestAtAll)
{
    const Form form = GetParam();
    const std::string expected = form == Form::Binary ? cmdtest::shortPayloadText : "incomplete JSON";
    for (const std::string& input : {std::string(), std::string("\x02\x00", 2), cmdtest::frame("")}) {
        const cmdtest::ChildRun run = serve(form, input);
        EXPECT_EQ(finalReply(form, run).message, expected) << input.size() << " bytes";
    }
}

TEST(CommandModeBinary, TrailingBytesAreRefused)
{
    const std::string body = cmdtest::binaryRequest(CmdOptions{}, {cmdtest::quadGrid(1, "a", 1, 1)}) + "x";
    EXPECT_EQ(errorOf(Form::Binary, body), cmdtest::trailingBytesText);
}

TEST(CommandModeJson, SyntaxAndTypeErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\"version\":[1,0,0],", "incomplete JSON"},
        {"{\"version\":[1,0,0]} {}", "extra data"},
        {"[1,0,0]", cmdtest::invalidStructureText},
        {"{\"version\":[\"1\",0,0]}", "not a number"},
        {"{\"version\":[1,0,0],\"objects\":{}}", cmdtest::emptyRequestText},
        {"{\"version\":[1,0,0],\"objects\":[{\"name\":\"x\",\"geoVertices\":\"none\"}]}",
         cmdtest::objectText("\"x\"", "it has no vertex positions (geoVertices is empty).")},
        {"{\"version\":[1,0,0],\"objects\":[{\"name\":5,\"geoVertices\":[[0,0,0]],\"geoIndices\":[0,0,\"x\"],"
         "\"polygons\":[3],\"uvVertices\":[[0,0]],\"uvIndices\":[0,0,-1]}]}",
         cmdtest::objectText("5", "uvIndices holds the out-of-range UV vertex index 4294967295.")},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(errorOf(Form::Json, text), error) << text;
}

TEST(CommandModeJson, RepliesAreStrictJson)
{
    // 1e400 parses as an infinity; whatever the engine makes of it, no reply may carry NaN or Infinity.
    const std::string text = R"({"version":[1,0,0],"padding":1e400,"useDensity":true,"density":-1e400,)"
                             R"("objects":[{"geoVertices":[[0,0,0],[1,0,0],[0,1,0]],"geoIndices":[0,1,2],)"
                             R"("polygons":[3],"uvVertices":[[1e400,0],[1,0],[0,1]],"uvIndices":[0,1,2]}]})";
    const cmdtest::ChildRun run = serve(Form::Json, cmdtest::frame(text));
    finalReply(Form::Json, run);
    for (const auto& frame : run.frames) {
        EXPECT_EQ(frame.body.find("NaN"), std::string::npos) << frame.body;
        EXPECT_EQ(frame.body.find("Infinity"), std::string::npos) << frame.body;
    }
}

// Sets or removes environment variables for the child processes started in one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(StartModes, ChosenByExactArguments)
{
    const std::string request = cmdtest::frame(cmdtest::jsonRequest(CmdOptions{}, {}));
    // "json" before "connect" still selects the JSON form.
    const cmdtest::ChildRun json = cmdtest::runChild(QUENNIX_EXECUTABLE, {"json", "connect"}, request);
    EXPECT_EQ(finalReply(Form::Json, json).message, cmdtest::emptyRequestText);

    // Anything else starts the window mode; on a display platform that does not exist it stops at once,
    // which shows that it tried to open a window instead of answering the request. A build without the
    // window layers says that it has no window mode.
    const ScopedEnvironment noPlatform({{"QT_QPA_PLATFORM", "no-such-platform"}});
    const std::string windowRefusal = QUENNIX_HAS_WINDOW ? "no-such-platform" : "window mode is not available";
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"json"}, {"Connect"}, {"--connect"}}) {
        const cmdtest::ChildRun run = cmdtest::runChild(QUENNIX_EXECUTABLE, args, request);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.frames.empty() && run.leftover.empty());
        EXPECT_NE(run.errorOutput.find(windowRefusal), std::string::npos) << run.errorOutput;
    }
}

} // namespace
