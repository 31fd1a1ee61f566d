#include "StartModes.h"

#include <cstdio>

// The window application is not part of this build yet; say so instead of failing silently.
int runGui(int, char**)
{
    std::fputs("Quennix: the window mode is not available in this build; start with \"connect\" to serve a "
               "host plug-in.\n",
               stderr);
    return 1;
}
