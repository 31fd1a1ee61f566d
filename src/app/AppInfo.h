#pragma once

#include <cstdint>
#include <string>

// The application's identity: name, version, web addresses, build description and the version of the
// command interface that host plug-ins speak. Static only; the values are fixed before main runs.
class AppInfo {
public:
    AppInfo() = delete;

    static std::string getAppName();
    static std::string getAppUrl();
    static std::string getAppUpdateUrl();

    static int getVersionMajor();
    static int getVersionMinor();
    static int getVersionPatch();
    // "1.2.0"
    static std::string getAppVersionString();
    // "Quennix v1.2.0"
    static std::string getDetailedAppName();
    // Name, version and the version-control state the binary was built from.
    static std::string getDebugAppName();
    static bool hasPendingGitChanges();
    // major * 1000000 + minor * 1000 + patch, each clamped to 0..999.
    static int getVersionInt();

    static std::string getCmdVersionString();
    // 0 when the requested command interface equals ours; positive when the request names an older
    // interface, negative when a newer one (differences taken modulo 2^32, first differing part decides).
    static int32_t compareCmdVersion(uint32_t major, uint32_t minor, uint32_t patch);

private:
    static const char* const appName;
    static std::string appUrl;
    static std::string appUpdateUrl;
    static int versionMajor;
    static int versionMinor;
    static int versionPatch;

    static constexpr uint32_t cmdVersionMajor = 1;
    static constexpr uint32_t cmdVersionMinor = 0;
    static constexpr uint32_t cmdVersionPatch = 0;
};
