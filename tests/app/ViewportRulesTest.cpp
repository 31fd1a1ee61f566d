// Rules of the viewport item that need no window: hotkeys, input scaling, limits, scene ids and units.
#include <HotkeyTable.h>
#include <InputScaling.h>
#include <SceneIdText.h>
#include <SceneUnitText.h>
#include <ViewportLimits.h>

#include <Options.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Modifier bits as Qt defines them, above the key code: control | 'Z' is 0x04000000 | 0x5A, thus
// 0x0400005A.
constexpr int shift = 0x02000000;
constexpr int control = 0x04000000;

// The default hotkeys, with some rows overridden.
auto defaultsWith(std::map<std::string, int> overrides)
{
    // The map is captured by value, because the parameter is gone by the time the returned
    // function is called. Options are read at each call, so they must be initialized before the
    // first lookup that no override answers.
    return [overrides](const std::string& option) -> std::optional<int> {
        if (const auto found = overrides.find(option); found != overrides.end())
            return found->second;
        return Options::get().getOption(option);
    };
}

} // namespace

TEST(HotkeyTable, RowsAreTriedInTheirFixedOrder)
{
    // The order is part of the behaviour, since the first row whose code matches decides.
    // Comparing whole lists makes an added, missing or moved row fail alike.
    const std::vector<std::string> expected{
        "hkToggleViewmode", "hkOpenFile",      "hkSaveFile",     "hkQuickSaveFile",   "hkToggleWireframe",
        "hkToggleSeams",    "hkUndo",          "hkRedo",         "hkToggleDashboard", "hkToggleOutliner",
        "hkUVTiling1",      "hkUVTiling2",     "hkUVTiling4",    "hkUVTiling8",       "hkRecenterView",
        "hkShowChecker",    "hkShowStretch",   "hkShowDefault",  "hkHideSelected",    "hkHideUnselected",
        "hkUnhideAll"};
    std::vector<std::string> names;
    for (const HotkeyRow& row : hotkeyTable())
        names.emplace_back(row.option);
    EXPECT_EQ(names, expected);
}

TEST(HotkeyTable, FirstMatchingRowWins)
{
    // The cases without overrides expect the default bindings, so the options are initialized
    // before any lookup.
    Options::get().init();
    struct Case {
        const char* what;
        std::map<std::string, int> overrides;
        int code;
        std::optional<HotkeyAction> action;
    };
    // An action name need not carry the number of its option: control 4 gives UVTiling32, though
    // no option name holds a 32. In the last two cases the order of rows decides: hkToggleViewmode
    // is row 1 and hkToggleSeams row 6, hkUndo is row 7 and the tiling rows start at 11. A code
    // that no row holds, a bare modifier among them, gives nullopt.
    const Case cases[] = {
        {"control Z undoes", {}, control | 'Z', HotkeyAction::Undo},
        {"space toggles the view", {}, ' ', HotkeyAction::ToggleViewmode},
        {"W toggles the wireframe", {}, 'W', HotkeyAction::ToggleWireframe},
        {"tiling 8 is the fourth button", {}, control | '4', HotkeyAction::UVTiling32},
        {"shift H hides the rest", {}, shift | 'H', HotkeyAction::HideUnselected},
        {"an unbound key", {}, 'Q', std::nullopt},
        {"a modifier alone", {}, control, std::nullopt},
        {"space given to seams still toggles the view", {{"hkToggleSeams", ' '}}, ' ', HotkeyAction::ToggleViewmode},
        {"control 1 given to undo undoes", {{"hkUndo", control | '1'}}, control | '1', HotkeyAction::Undo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchHotkey(c.code, defaultsWith(c.overrides)), c.action) << c.what;
}

TEST(HotkeyTable, KeyTexts)
{
    // 0x06000053 is control, shift and 0x53, the letter S. The modifiers are written in a fixed
    // order, control before shift, although shift is the lower bit. 0x01FFFFFF is Qt's unknown key
    // and reads as empty, like 0.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {0x01FFFFFF, ""},
        {0x06000053, "CTRL + SHIFT + S"},
        {0x7E000041, "CTRL + SHIFT + ALT + META + KP + GS + A"},
        {' ', "Space"},
        {0x01000030, "F1"},
        {shift | 'H', "SHIFT + H"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(hotkeyText(code).toStdString(), text) << std::hex << code;
}

TEST(InputScaling, PositionsAndMarginsInDevicePixels)
{
    EXPECT_EQ(viewportinput::toDevicePixels(100, 2.0), 200);
    EXPECT_EQ(viewportinput::toDevicePixels(50, 2.0), 100);
    // 3 * 1.5 is 4.5 and gives 4, and -4.5 gives -4: both go toward zero, where rounding down
    // would turn the second into -5.
    EXPECT_EQ(viewportinput::toDevicePixels(3, 1.5), 4);
    EXPECT_EQ(viewportinput::toDevicePixels(-3, 1.5), -4);
    EXPECT_EQ(viewportinput::toDevicePixels(7, 1.0), 7);
    // A margin keeps the whole panel covered at fractional ratios.
    EXPECT_EQ(viewportinput::marginToDevicePixels(240, 2.0), 480);
    // 15 * 1.25 is 18.75; dropping the fraction, as for positions, would give 18 and leave a strip
    // of the panel uncovered.
    EXPECT_EQ(viewportinput::marginToDevicePixels(15, 1.25), 19);
    EXPECT_EQ(viewportinput::marginToDevicePixels(0, 1.5), 0);
}

TEST(InputScaling, WheelUsesPixelsUnlessTheyAreZero)
{
    // The second argument wins as soon as it is not zero, and the first is only the fallback.
    // Fractions are cut toward zero in both directions: 3.7 becomes 3 and -3.7 becomes -3.
    EXPECT_EQ(viewportinput::wheelDelta({0, 120}, {0, 3.7}), QPoint(0, 3));
    EXPECT_EQ(viewportinput::wheelDelta({0, 120}, {0, 0}), QPoint(0, 120));
    EXPECT_EQ(viewportinput::wheelDelta({0, 120}, {0, -3.7}), QPoint(0, -3));
    EXPECT_EQ(viewportinput::wheelDelta({-15.9, 0}, {0, 0}), QPoint(-15, 0));
}

TEST(InputScaling, LogSeveritiesAreLimited)
{
    // Severities 0 to 5 map one to one; values outside go to the nearest end, so -3 is trace and 9
    // is critical.
    const std::pair<int, spdlog::level::level_enum> cases[] = {
        {-3, spdlog::level::trace}, {0, spdlog::level::trace}, {1, spdlog::level::debug}, {2, spdlog::level::info},
        {3, spdlog::level::warn},   {4, spdlog::level::err},   {5, spdlog::level::critical},
        {9, spdlog::level::critical}};
    for (const auto& [severity, level] : cases)
        EXPECT_EQ(viewportinput::logLevelForSeverity(severity), level) << severity;
}

TEST(ViewportLimits, ChannelsAndTiling)
{
    // Channels run from 0 to 7. clampChannel moves an outside index to the nearest end, while
    // isChannel rejects it, so 8 is no channel but 12 clamps to 7.
    EXPECT_EQ(viewportlimits::clampChannel(-4), 0u);
    EXPECT_EQ(viewportlimits::clampChannel(12), 7u);
    EXPECT_EQ(viewportlimits::clampChannel(3), 3u);
    EXPECT_FALSE(viewportlimits::isChannel(-1));
    EXPECT_FALSE(viewportlimits::isChannel(8));
    EXPECT_TRUE(viewportlimits::isChannel(7));
    // Tiling is held between 1 and 64, both ends included.
    EXPECT_FLOAT_EQ(viewportlimits::clampTiling(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(viewportlimits::clampTiling(100.0f), 64.0f);
    EXPECT_FLOAT_EQ(viewportlimits::clampTiling(16.0f), 16.0f);
}

TEST(SceneUnit, Texts)
{
    EXPECT_EQ(sceneunit::unitText(0.5, 1).toStdString(), "0.5 cm/unit");
    EXPECT_EQ(sceneunit::unitText(1.0, 2).toStdString(), "1 m/unit");
    // Large scales switch to the exponent form instead of writing out all digits.
    EXPECT_EQ(sceneunit::unitText(25000000.0, 2).toStdString(), "2.5e+07 m/unit");
    EXPECT_EQ(sceneunit::unitText(2.54, 4).toStdString(), "2.54 in/unit");
    // An index outside the table, 7 or -1, gives an empty text rather than a number without a
    // unit.
    EXPECT_EQ(sceneunit::unitText(1.0, 7).toStdString(), "");
    EXPECT_EQ(sceneunit::unitText(1.0, -1).toStdString(), "");
    EXPECT_EQ(sceneunit::unitName(6).toStdString(), "mi");
}

TEST(SceneUnit, OnlyTableIndicesAndFinitePositiveScalesAreStored)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The table ends at index 6, so 7 is the first one past it. Infinity needs its own case
    // because it would pass a plain test for being positive.
    const std::tuple<int, float, bool> cases[] = {
        {0, 1.0f, true},   {6, 0.001f, true}, {-1, 1.0f, false}, {7, 1.0f, false}, {0, 0.0f, false},
        {0, -2.0f, false}, {0, inf, false},   {0, std::nanf(""), false},
    };
    for (const auto& [index, scale, valid] : cases)
        EXPECT_EQ(sceneunit::isValidUnit(index, scale), valid) << index << " " << scale;
}

TEST(SceneIdText, CanonicalParse)
{
    const std::string canonical = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // What counts is exactly 32 hex digits: 31, 33 or a g among them fail. Hyphens may stand
    // elsewhere or be left out, upper case is accepted, and braces are accepted only as a pair.
    const std::pair<const char*, bool> cases[] = {
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", true},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", true},
        {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", true},
        {"0f-1e2d3c4b5a69788796a5b4c3d2e1f-0", true},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", false},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", false},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f00", false},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg", false},
        {"", false},
        {"{}", false},
    };
    for (const auto& [text, valid] : cases) {
        const std::optional<uuids::uuid> id = parseSceneId(QString::fromLatin1(text));
        // A wrong verdict ends the whole test here, so later cases are not tried.
        ASSERT_EQ(id.has_value(), valid) << text;
        if (id) {
            // Every accepted spelling must come back as the same lower-case text with hyphens and
            // without braces.
            EXPECT_EQ(sceneIdText(*id).toStdString(), canonical) << text;
        }
    }
    // A default-constructed id is the nil id, which is still written out in full and not as an
    // empty text.
    EXPECT_EQ(sceneIdText(uuids::uuid()).toStdString(), "00000000-0000-0000-0000-000000000000");
}
