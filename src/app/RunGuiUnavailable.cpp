#include "StartModes.h"

#include <cstdio>

// A build without the GUI layers (the sanitizer builds) has no window; say so instead of failing silently.
int runGui(int, char**)
{
    std::fputs("Quennix: the window mode is not available in this build; start with \"connect\" to serve a "
               "host plug-in.\n",
               stderr);
    return 1;
}
