/*
 * Exercises the options store through its public calls and through the settings file it keeps on
 * disk. All tests share the one Options object, so the fixture deletes the file and runs init
 * before each of them. A set value goes through validation into memory and from there to the file,
 * and a second init, wrapped as restart, reads that file back. The tests check both ends: what
 * getOption returns and which bytes the file holds, with LogCapture showing whether reading or
 * writing reported anything.
 */
#include <Options.h>

#include "LogCapture.h"

#include <FileFormatHandler.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Modifier bits lie above the key's own code and are ORed with it: control | 'O' is 67108864 + 79
// = 67108943, the default of hkOpenFile.
constexpr int shift = 0x02000000;
constexpr int control = 0x04000000;
constexpr int alt = 0x08000000;

// Binary mode keeps the bytes as written, so texts can be compared exactly. A missing file gives
// an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a following restart reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every test starts from the defaults with no file on disk.
class OptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The file has to go before init runs, because init would load whatever an earlier test or
        // run left there. remove_all accepts a missing path and also a directory, which one test
        // puts in the file's place.
        std::filesystem::remove_all(path);
        options.init();
    }
    void TearDown() override { std::filesystem::remove_all(path); }

    // A new start of the application: defaults, then the file.
    void restart() { options.init(); }

    Options& options = Options::get();
    const std::string path = Options::GetSettingsFileName();
};

TEST_F(OptionsTest, DefaultsAndFixedHotkeys)
{
    // Letters are their character codes, with the modifier bits added: 100663379 is control +
    // shift + 'S'. The tiling hotkeys sit on the keys 1 to 4 in order, so hkUVTiling4 is control +
    // '3' (67108864 + 51) and hkUVTiling8 is control + '4'.
    const std::pair<const char*, int> expected[] = {
        {"hkOpenFile", 67108943}, {"hkSaveFile", 67108947}, {"hkQuickSaveFile", 100663379},
        {"hkToggleDashboard", 68}, {"hkToggleOutliner", 79}, {"hkToggleSeams", 83}, {"hkToggleWireframe", 87},
        {"hkRecenterView", 70}, {"hkUndo", 67108954}, {"hkRedo", 67108953}, {"hkShowChecker", 67},
        {"hkShowStretch", 86}, {"hkShowDefault", 66}, {"hkHideSelected", 72}, {"hkHideUnselected", 33554504},
        {"hkUnhideAll", 134217800}, {"theme", 0}, {"unwrapMenuDocked", 0}, {"navigationPreset", 0},
        {"updateCheck", 1}, {"firstRun", 1}, {"quickSaveFormat", 0},
        // fixed
        {"hkToggleViewmode", 32}, {"hkUVTiling1", 67108913}, {"hkUVTiling2", 67108914}, {"hkUVTiling4", 67108915},
        {"hkUVTiling8", 67108916},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(options.getOption(key), value) << key;
    // An unknown key gives an empty optional, which stays distinct from a stored 0.
    EXPECT_EQ(options.getOption("hkNothing"), std::nullopt);
    EXPECT_EQ(options.getOption(""), std::nullopt);
    EXPECT_TRUE(Options::GetSettingsFileName().ends_with("/Quennix.settings"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading defaults writes nothing";
}

TEST_F(OptionsTest, ValidatedSetStoresTheValueOrTheDefault)
{
    // The limits for quickSaveFormat below depend on this count: 0 stands before the ten filters,
    // so 10 is the last valid value and 11 falls back to 0.
    ASSERT_EQ(FileFormatHandler::get().getSaveFormatFilters().size(), 10u);
    struct Case {
        const char* key;
        int value;
        int stored;
    };
    const Case cases[] = {
        {"theme", 1, 1}, {"theme", 2, 0}, {"theme", -1, 0}, {"updateCheck", 0, 0}, {"firstRun", 7, 1},
        {"quickSaveFormat", 10, 10}, {"quickSaveFormat", 11, 0}, {"quickSaveFormat", -1, 0},
        {"navigationPreset", 3, 3}, {"navigationPreset", 4, 0}, {"navigationPreset", -1, 0},
        // a hotkey option may take its own code again, a free code, and a fixed hotkey's code
        {"hkToggleSeams", 'S', 'S'}, {"hkToggleSeams", 'X', 'X'}, {"hkToggleSeams", ' ', ' '},
        {"hkRecenterView", control | '1', control | '1'},
        // a code another option holds, unknown keys, modifiers and lock keys give the default
        {"hkToggleSeams", 'W', 'S'}, {"hkToggleSeams", alt | 'H', 'S'}, {"hkToggleSeams", 0, 'S'},
        {"hkToggleSeams", 0x01FFFFFF, 'S'}, {"hkToggleSeams", 0x01000001, 'S'},
        {"hkToggleSeams", control | shift | 0x01000001, 'S'}, {"hkToggleSeams", 0x01000021, 'S'},
        {"hkToggleSeams", alt | 0x01000024, 'S'},
    };
    for (const Case& c : cases) {
        // Values saved by earlier cases are still in the file and come back here. A refused value
        // must therefore give the default and not the value held before: theme is 1 from the first
        // case, and setting 2 stores 0.
        options.init();
        options.setOption(c.key, c.value);
        EXPECT_EQ(options.getOption(c.key), c.stored) << c.key << " = " << c.value;
    }
}

TEST_F(OptionsTest, HotkeyChecks)
{
    // No option is named in this call, so a code held by any option is refused: 'S' fails here
    // although hkToggleSeams may be set to its own 'S' again.
    const std::pair<int, bool> acceptable[] = {
        {'X', true},          {control | 'X', true}, {' ', true}, {control | '1', true},
        {'S', false},         {control | 'O', false}, {0, false}, {0x01FFFFFF, false},
        {0x01000001, false},  {shift | 0x01000001, false}, {0x01000021, false}, {0x01000020, false},
        {0x01000022, false},  {0x01000023, false}, {alt | 0x01000024, false}, {0x01000025, false},
        {0x01000026, false},
    };
    for (const auto& [code, accepted] : acceptable)
        EXPECT_EQ(options.isHotkeyAcceptable(code), accepted) << std::hex << code;
    EXPECT_TRUE(options.isHotkeyInUse('W'));
    EXPECT_FALSE(options.isHotkeyInUse(' ')) << "fixed hotkeys are not options";
    // With the defaults, updateCheck and firstRun both hold 1, so a search over all option values
    // would wrongly find this code.
    EXPECT_FALSE(options.isHotkeyInUse(1)) << "non-hotkey options hold small numbers too";
}

TEST_F(OptionsTest, FixedAndUnknownKeysAreNeitherSetNorSaved)
{
    options.setOption("hkToggleViewmode", 'X');
    options.setOption("noSuchOption", 1);
    EXPECT_EQ(options.getOption("hkToggleViewmode"), 32);
    // The fixture left no file, so its absence shows that neither ignored call triggered a save.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(OptionsTest, FileIsCompactSortedAndCarriesTheNameLists)
{
    options.setOption("theme", 1);
    const std::string text = readFile(path);
    EXPECT_EQ(QString::fromStdString(text), options.getOptionsForQML());
    // Only whitespace around separators is looked for, since names such as "3ds Max" hold spaces
    // of their own.
    for (const char* loose : {"\n", "\": ", ", \"", "{ ", " }", "[ "})
        EXPECT_EQ(text.find(loose), std::string::npos) << loose;

    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    const QStringList keys = document.keys();
    // The 22 options that can be set, plus the lists navigationNames and quickExportNames.
    EXPECT_EQ(keys.size(), 24);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::string previousKey;
    // QJsonObject returns its keys sorted whatever the order in the file, so the order is checked
    // on the raw text. Each round takes one quoted string, from its opening quote at to its
    // closing quote end; this relies on no string holding an escaped quote. In {"firstRun":1 the
    // quotes are at 1 and 10, which gives a name of 10 - 1 - 1 = 8 characters.
    for (std::size_t at = text.find("\""); at != std::string::npos;) {
        // member names appear in the text in ascending order as well
        const std::size_t end = text.find('"', at + 1);
        const std::string name = text.substr(at + 1, end - at - 1);
        // A colon after the closing quote marks a member name; strings inside the two lists are
        // followed by a comma or a bracket and are skipped.
        if (text[end + 1] == ':') {
            EXPECT_LT(previousKey, name);
            previousKey = name;
        }
        at = text.find('"', end + 1);
    }
    EXPECT_EQ(document["theme"].toInt(), 1);
    EXPECT_FALSE(document.contains("hkToggleViewmode"));
    EXPECT_EQ(document["navigationNames"].toArray(), QJsonArray({"Blender", "Maya", "3ds Max", "Lightwave"}));
    const QJsonArray exportNames = document["quickExportNames"].toArray();
    // "Auto-select" and the ten save filters, so filter i stands at index i + 1, in step with the
    // range of quickSaveFormat.
    ASSERT_EQ(exportNames.size(), 11);
    EXPECT_EQ(exportNames[0].toString(), "Auto-select");
    EXPECT_EQ(exportNames[1].toString().toStdString(), FileFormatHandler::get().getSaveFormatFilters()[0]);
}

TEST_F(OptionsTest, SwappedHotkeysSurviveARestart)
{
    // Wireframe must give up 'W' before seams can take it; in the other order seams would be
    // refused and fall back to 'S'.
    options.setOption("hkToggleWireframe", 'X');
    options.setOption("hkToggleSeams", 'W');
    options.setOption("hkUndo", control | 'Y');    // held by redo: refused
    options.setOption("hkRedo", control | 'U');
    options.setOption("hkUndo", control | 'Y');    // now free
    ASSERT_EQ(options.getOption("hkToggleSeams"), 'W');
    ASSERT_EQ(options.getOption("hkUndo"), control | 'Y');

    // The saved hkToggleSeams sorts before hkToggleWireframe, whose default is also 'W'. Loading
    // must not refuse a code just because an option further down still has it as its default, or
    // the swap would be lost here.
    restart();
    EXPECT_EQ(options.getOption("hkToggleWireframe"), 'X');
    EXPECT_EQ(options.getOption("hkToggleSeams"), 'W');
    EXPECT_EQ(options.getOption("hkUndo"), control | 'Y');
    EXPECT_EQ(options.getOption("hkRedo"), control | 'U');
}

TEST_F(OptionsTest, ReadingTheFile)
{
    // Two options with one code: the name that sorts first keeps it. Odd values count as 0; members that
    // are no option and fixed hotkeys are ignored; options missing from the file keep their defaults.
    writeFile(path, R"({"hkShowChecker":74,"hkHideSelected":74,"theme":1.5,"firstRun":"yes",)"
                    R"("unwrapMenuDocked":1,"navigationPreset":1e12,"quickSaveFormat":4,)"
                    R"("hkToggleViewmode":88,"colour":"red","navigationNames":[]})");
    restart();
    EXPECT_EQ(options.getOption("hkHideSelected"), 74);
    // The loser of the clash gets its own default back, not 0 and not the shared code.
    EXPECT_EQ(options.getOption("hkShowChecker"), 'C');
    EXPECT_EQ(options.getOption("theme"), 0);
    // The default is 1, so 0 shows that a value of the wrong type is not treated like a missing
    // one; updateCheck, which is missing, stays 1.
    EXPECT_EQ(options.getOption("firstRun"), 0);
    EXPECT_EQ(options.getOption("unwrapMenuDocked"), 1);
    EXPECT_EQ(options.getOption("navigationPreset"), 0);
    EXPECT_EQ(options.getOption("quickSaveFormat"), 4);
    EXPECT_EQ(options.getOption("hkToggleViewmode"), 32);
    EXPECT_EQ(options.getOption("updateCheck"), 1);
    EXPECT_EQ(options.getOption("hkToggleSeams"), 'S');
    // The file now holds the store's whole content.
    EXPECT_EQ(QString::fromStdString(readFile(path)), options.getOptionsForQML());
}

TEST_F(OptionsTest, UnparsableFileIsLoggedAndLeftUntouched)
{
    // Cut off after a complete theme member, so the test also shows that nothing from the readable
    // part is applied.
    const std::string broken = R"({"theme":1,"hkUndo":)";
    writeFile(path, broken);
    LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("Cannot parse options file: ")) << testing::PrintToString(log.lines());
    EXPECT_EQ(options.getOption("theme"), 0);
    EXPECT_EQ(readFile(path), broken);

    // A document that is no object changes nothing and says nothing.
    writeFile(path, "[1,2]");
    LogCapture quiet;
    restart();
    EXPECT_TRUE(quiet.lines().empty());
    EXPECT_EQ(readFile(path), "[1,2]");
}

TEST_F(OptionsTest, FileIsReplacedWholeNotRewrittenInPlace)
{
    options.setOption("theme", 1);
    const std::string before = readFile(path);
    // A second name for the old file: rewriting in place would change what it shows, replacing the file
    // leaves it alone.
    const std::string oldName = path + ".old";
    std::filesystem::create_hard_link(path, oldName);
    options.setOption("theme", 0);
    restart();
    EXPECT_EQ(readFile(oldName), before);
    EXPECT_EQ(options.getOption("theme"), 0);
    // The fixture removes only path. A leftover link would make create_hard_link throw on the next
    // run, because its target name would already exist.
    std::filesystem::remove(oldName);

    // Where the file cannot be written the values stay in memory and nothing is reported.
    std::filesystem::remove(path);
    // A directory under the file's name makes the save fail. The old file had to be removed first,
    // as a directory cannot be created over it.
    std::filesystem::create_directory(path);
    LogCapture log;
    options.setOption("theme", 1);
    EXPECT_EQ(options.getOption("theme"), 1);
    EXPECT_TRUE(log.lines().empty());
    // The failed save must not have removed or replaced what stood at the path.
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
