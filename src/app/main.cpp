#include "StartModes.h"

int main(int argc, char** argv)
{
    if (argc < 1)
        return runGui(argc, argv);
    if (hasArgument(argc, argv, "connect"))
        return runCmd(argc, argv);
    return runGui(argc, argv);
}
