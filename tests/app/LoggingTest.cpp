/*
 * Checks the application's logger and how paths resolve against the executable's folder. Each
 * logger test begins with initializeLogger(), because the logger is global and a sink level raised
 * in one test would otherwise carry into the next. Output is compared as text captured from
 * stdout.
 */
#include "ExecutablePath.h"
#include "Logging.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

namespace {

// Stdout is redirected only while write runs; gtest allows one such capture at a time, so calls
// must not nest.
std::string logAndCapture(const std::function<void()>& write)
{
    testing::internal::CaptureStdout();
    write();
    return testing::internal::GetCapturedStdout();
}

// The logger itself already passes trace; its sink, set to off, is what holds messages back.
void raiseSinkLevel()
{
    for (auto& sink : logger->sinks())
        sink->set_level(spdlog::level::trace);
}

TEST(Logger, PrintsNothingAtTheConfiguredLevels)
{
    initializeLogger();
    const std::string out = logAndCapture([] {
        logger->trace("trace {}", 1);
        logger->info("info {}", 2);
        logger->error("error {}", 3);
        logger->critical("critical {}", 4);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(logger->name(), "multi_sink");
    EXPECT_EQ(logger->level(), spdlog::level::trace);
    EXPECT_EQ(logger->flush_level(), spdlog::level::trace);
    ASSERT_EQ(logger->sinks().size(), 1u);
    EXPECT_EQ(logger->sinks()[0]->level(), spdlog::level::off);
    EXPECT_EQ(spdlog::get("multi_sink"), nullptr) << "the logger stays out of spdlog's registry";
}

TEST(Logger, RaisedSinkPrintsPatternAndFilledPlaceholders)
{
    initializeLogger();
    raiseSinkLevel();
    const std::string out = logAndCapture([] { logger->warn("Loaded {} objects from {}", 3, "a.fbx"); });
    // Not a terminal, so the level carries no colour codes.
    const std::regex line(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[warning\] Loaded 3 objects from a\.fbx\n)");
    EXPECT_TRUE(std::regex_match(out, line)) << out;
}

TEST(Logger, UserTextWithBracesIsPrintedVerbatimAsAnArgument)
{
    initializeLogger();
    raiseSinkLevel();
    // Used as the format string itself, {0} and {} would be parsed as placeholders.
    const std::string userText = "object {0} named {} and {:>9}";
    const std::string out = logAndCapture([&] { logger->info("[QML] {}", userText); });
    EXPECT_NE(out.find("[QML] object {0} named {} and {:>9}\n"), std::string::npos) << out;
}

TEST(Logger, InitializingAgainReplacesTheLogger)
{
    initializeLogger();
    // Holding the first logger keeps its address from being reused, so the pointers can be
    // compared.
    auto first = logger;
    initializeLogger();
    EXPECT_NE(first.get(), logger.get());
}

TEST(ExecutablePath, ResolvesAgainstTheExecutableFolder)
{
    int argc = 1;
    char name[] = "/opt/quennix/bin/tests";
    char* argv[] = {name, nullptr};
    // Must exist before applicationDirPath() is called, and argc and argv must outlive it.
    QCoreApplication app(argc, argv);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();

    struct Case { std::string in, out; };
    // A leading slash keeps the path as is; otherwise one leading dot is dropped and the rest
    // follows a slash, hence the double slash for "./assets/matcaps/".
    const Case cases[] = {
        {"/usr/share/matcaps/a.png", "/usr/share/matcaps/a.png"},
        {"/", "/"},
        {"assets/matcaps/", dir + "/assets/matcaps/"},
        {"./assets/matcaps/", dir + "//assets/matcaps/"},
        {".hidden", dir + "/hidden"},
        {"", dir + "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPath(c.in), c.out) << "input: " << c.in;
}

} // namespace
