#pragma once

#include <string>
#include <vector>

namespace cmdtest {

struct ReceivedFrame {
    std::string body;
    double seconds = 0.0;  // arrival, counted from the start of the child
};

struct ChildRun {
    int exitCode = -1;          // -1 when the child did not exit normally
    std::vector<ReceivedFrame> frames;
    std::string leftover;       // stdout bytes that did not make up a whole frame
    std::string errorOutput;    // everything on stderr
    double seconds = 0.0;       // from start to exit
};

// Starts `program` with `arguments` (the program path is passed as the first argument), writes `input`
// to its stdin and closes it, and collects its stdout as frames until it exits.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input);

} // namespace cmdtest
