/*
 * Collects callback reports in one process-wide list, which keeps growing until a test clears it.
 */
#include "StatusReports.h"

namespace uvtest {

std::vector<StatusReport>& StatusReports()
{
    static std::vector<StatusReport> reports;
    return reports;
}

void RecordStatus(int32_t type, int32_t objectIndex, const char* text)
{
    if (type != 3)
        StatusReports().push_back({type, objectIndex, text});
}

} // namespace uvtest
