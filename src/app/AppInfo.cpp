/*
 * Turns the constants of BuildInfo into the strings and numbers by which the program identifies
 * itself. The getters return copies of static members that are filled during static
 * initialisation, so other static initialisers should not count on them being ready. The longer
 * texts are put together from the shorter getters on each call. The command interface has its own
 * version, compared separately from that of the application.
 */
#include "AppInfo.h"

#include "BuildInfo.h"

#include <algorithm>

const char* const AppInfo::appName = "Quennix";

// One static initialiser sets the addresses and the version before main.
std::string AppInfo::appUrl = BuildInfo::siteUrl;
std::string AppInfo::appUpdateUrl = std::string(BuildInfo::siteUrl) + "/UpdateCheck.php";
int AppInfo::versionMajor = BuildInfo::versionMajor;
int AppInfo::versionMinor = BuildInfo::versionMinor;
int AppInfo::versionPatch = BuildInfo::versionPatch;

namespace {

// long long holds both the int parts of the application version and the uint32_t parts of the
// command version without changing a value.
std::string joinVersion(long long major, long long minor, long long patch)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

} // namespace

std::string AppInfo::getAppName() { return appName; }
std::string AppInfo::getAppUrl() { return appUrl; }
std::string AppInfo::getAppUpdateUrl() { return appUpdateUrl; }

int AppInfo::getVersionMajor() { return versionMajor; }
int AppInfo::getVersionMinor() { return versionMinor; }
int AppInfo::getVersionPatch() { return versionPatch; }

std::string AppInfo::getAppVersionString() { return joinVersion(versionMajor, versionMinor, versionPatch); }

std::string AppInfo::getDetailedAppName() { return getAppName() + " v" + getAppVersionString(); }

std::string AppInfo::getDebugAppName()
{
    std::string text = getAppName() + " version " + getAppVersionString() + " (build " + BuildInfo::gitHash + " ["
        + BuildInfo::gitBranch;
    // Without a tag the separator is dropped too, leaving just the branch between the brackets.
    if (BuildInfo::gitTag[0] != '\0')
        text += std::string(" / ") + BuildInfo::gitTag;
    text += "]";
    if (BuildInfo::gitHasChanges)
        text += " contains pending changes";
    return text + ")";
}

bool AppInfo::hasPendingGitChanges() { return BuildInfo::gitHasChanges; }

int AppInfo::getVersionInt()
{
    // Three digits per part keep one part from running into the next: 1.2.0 gives 1002000, and
    // 1.1000.0 gives 1999000 rather than the number of 2.0.0.
    const auto clamp = [](int part) { return std::clamp(part, 0, 999); };
    return clamp(versionMajor) * 1000000 + clamp(versionMinor) * 1000 + clamp(versionPatch);
}

std::string AppInfo::getCmdVersionString() { return joinVersion(cmdVersionMajor, cmdVersionMinor, cmdVersionPatch); }

int32_t AppInfo::compareCmdVersion(uint32_t major, uint32_t minor, uint32_t patch)
{
    // Unsigned subtraction wraps modulo 2^32; reading it back as signed is defined since C++20.
    const auto difference = [](uint32_t ours, uint32_t theirs) { return static_cast<int32_t>(ours - theirs); };
    // Against our 1.0.0, a request for 1.1.0 passes this test and returns 0 - 1, read as -1; a
    // request for 0.9.0 returns 1 here, whatever its minor part.
    if (major != cmdVersionMajor)
        return difference(cmdVersionMajor, major);
    if (minor != cmdVersionMinor)
        return difference(cmdVersionMinor, minor);
    return difference(cmdVersionPatch, patch);
}
