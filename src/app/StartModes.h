#pragma once

// The two ways the process can run. Both take main's arguments and return the process exit code.

// Command mode: serves one packing request of a host plug-in over stdin/stdout, in JSON form when any
// argument is "json", binary otherwise. Returns 0 whatever the outcome; the host reads it from the reply.
int runCmd(int argc, char** argv);

// Window mode.
int runGui(int argc, char** argv);

// True when one of the arguments (the program path included) is exactly `word`.
bool hasArgument(int argc, char** argv, const char* word);
