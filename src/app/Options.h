#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include <QString>

// One preference: an integer with its default and the check a new value must pass.
struct OptionField {
    OptionField() = default;
    OptionField(int value, std::function<bool(int)> validator);

    std::int32_t defaultValue = 0;
    std::int32_t value = 0;
    std::function<bool(int)> validator = [](int) { return true; };
};

// The user's preferences and hotkeys, kept in "<app name>.settings" in the application configuration
// folder. A hotkey is Qt's key code (low 25 bits) combined with Qt's modifier bits. Besides the
// user-assignable options there are fixed hotkeys, which can be read but never set or saved.
// Main thread only; only the creation of the instance is guarded.
class Options {
public:
    static Options& get();

    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // The option's value, else the fixed hotkey's code, else nothing.
    std::optional<int> getOption(const std::string& key) const;
    // A rejected value stores the option's default. Unknown and fixed keys change nothing.
    void setOption(const std::string& key, int value);

    // Compact JSON, members sorted: every option, "navigationNames" and "quickExportNames".
    QString getOptionsForQML() const;

    // Not 0 or the unknown key, not a bare modifier or lock key, and held by no hotkey option.
    bool isHotkeyAcceptable(int code) const;
    bool isHotkeyInUse(int code) const;

    // Defaults, then whatever the file holds.
    void init();
    void readFromFile();
    void writeToFile() const;

    static std::string GetFileStoragePath();
    static std::string GetSettingsFileName();

private:
    Options();

    std::unordered_map<std::string, OptionField> options;
    std::unordered_map<std::string, std::int32_t> fixedHotkeys;
};
