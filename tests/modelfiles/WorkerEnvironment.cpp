// Every test of this executable runs with the application's logger in place (its sink prints nothing)
// and with the tests' own worker program serving the Assimp road.

#include <gtest/gtest.h>

#include <Logging.h>
#include <ModelFileWorker.h>

namespace {

class WorkerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        initializeLogger();
        modelworker::setWorkerProgram(QUENNIX_MODELFILE_WORKER);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WorkerEnvironment);

} // namespace
