#include <gtest/gtest.h>

#include <Logging.h>

namespace {

// Every test runs with the application's logger in place (its sink prints nothing), so the log
// calls of the code under test are formatted for real.
class LoggerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { initializeLogger(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LoggerEnvironment);

} // namespace
