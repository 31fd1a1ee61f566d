// The tests' own model-file worker: the same entry that the application's main() calls.

#include <ModelFileWorker.h>

int main(int argc, char** argv)
{
    int exitCode = 0;
    if (modelworker::runAsModelFileWorker(argc, argv, exitCode))
        return exitCode;
    return 2; // started without the worker switch
}
