/*
 * Picks the message form for the command mode and compares the interface version a request names
 * with the program's own. checkVersion() is shared by the forms, so the mismatch text is the same
 * in each.
 */
#include "CmdConverter.h"

#include "AppInfo.h"
#include "CmdBinaryConverter.h"
#include "CmdJsonConverter.h"
#include "HiddenText.h"

namespace {

constinit HiddenText mismatchLeadIn("Command interface version mismatch: the plug-in was made for ");
constinit HiddenText newerInterface("a newer");
constinit HiddenText olderInterface("an older");
constinit HiddenText mismatchMiddle(" command interface than this version of ");

} // namespace

std::unique_ptr<CmdConverter> CmdConverter::makeConverter(CmdConverterType type)
{
    if (type == CmdConverterType::Json)
        return std::make_unique<CmdJsonConverter>();
    return std::make_unique<CmdBinaryConverter>();
}

bool CmdConverter::checkVersion(uint32_t major, uint32_t minor, uint32_t patch, std::string& error)
{
    const int32_t comparison = AppInfo::compareCmdVersion(major, minor, patch);
    if (comparison == 0)
        return true;
    // The wording describes the plug-in's side: a negative comparison means the request names a
    // newer interface than this program has.
    const char* direction = comparison < 0 ? newerInterface.get() : olderInterface.get();
    error = mismatchLeadIn.get() + std::string(direction) + mismatchMiddle.get() + AppInfo::getAppName() + ".";
    return false;
}
