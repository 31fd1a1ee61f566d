/*
 * Runs the windowless command mode: an argument that is exactly "json", at any position, selects
 * the Json converter, otherwise Binary is used.
 */
#include "StartModes.h"

#include "CmdHandler.h"

#include <cstring>

bool hasArgument(int argc, char** argv, const char* word)
{
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], word) == 0)
            return true;
    }
    return false;
}

int runCmd(int argc, char** argv)
{
    const CmdConverterType type = hasArgument(argc, argv, "json") ? CmdConverterType::Json : CmdConverterType::Binary;
    CmdHandler handler(type);
    return handler.run();
}
