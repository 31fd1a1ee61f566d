#include "StartModes.h"

#include <ModelFileWorker.h>

int main(int argc, char** argv)
{
    // A child started to read or write a model file with Assimp serves that one request and ends.
    int workerExitCode = 0;
    if (modelworker::runAsModelFileWorker(argc, argv, workerExitCode))
        return workerExitCode;

    if (hasArgument(argc, argv, "connect"))
        return runCmd(argc, argv);
    return runGui(argc, argv);
}
