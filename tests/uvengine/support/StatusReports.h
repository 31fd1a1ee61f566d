#pragma once
// The warnings and errors the packer reports through its status callback, kept for the test to read.

#include <cstdint>
#include <string>
#include <vector>

namespace uvtest {

struct StatusReport {
    int32_t type;
    int32_t objectIndex;
    std::string text;
};

// What RecordStatus kept since the test cleared it.
std::vector<StatusReport>& StatusReports();

// A status callback for the options. The packer's information texts (type 3) come with every run; the
// tests look at warnings and errors only.
void RecordStatus(int32_t type, int32_t objectIndex, const char* text);

} // namespace uvtest
