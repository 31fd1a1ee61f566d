#include "Options.h"

#include "AppInfo.h"
#include "SafeLog.h"

#include <FileFormatHandler.h>
#include <MouseInput.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr int keyMask = 0x01FFFFFF; // also Qt's code of an unknown key
constexpr int shift = 0x02000000;
constexpr int control = 0x04000000;
constexpr int alt = 0x08000000;

// Held by an option while its own new value is checked, so it never counts as another holder.
constexpr int valueUnderCheck = std::numeric_limits<std::int32_t>::min();

// Tab and the modifier and lock keys alone are never hotkeys, whatever modifiers come with them.
constexpr std::array<int, 8> nonHotkeyKeys = {0x01000001, 0x01000020, 0x01000021, 0x01000022,
                                              0x01000023, 0x01000024, 0x01000025, 0x01000026};

bool isHotkeyKey(const std::string& key)
{
    return key.rfind("hk", 0) == 0;
}

// A JSON member as an option value: whole numbers in the int32 range, everything else 0.
int toOptionValue(const QJsonValue& member)
{
    if (!member.isDouble())
        return 0;
    const double number = member.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

OptionField::OptionField(int value, std::function<bool(int)> validator)
    : defaultValue(value), value(value), validator(std::move(validator))
{
}

Options::Options()
{
    init();
}

Options& Options::get()
{
    static Options instance;
    return instance;
}

void Options::init()
{
    // The validators ask this instance and the format and preset tables, never Options::get(): they run
    // while the instance is being constructed.
    const auto hotkey = [this](int code) { return isHotkeyAcceptable(code); };
    const auto zeroOrOne = [](int value) { return value == 0 || value == 1; };
    const auto navigationPreset = [](int value) { return value >= 0 && value < MouseInput::get().getNumNavPresets(); };
    const auto quickSaveFormat = [](int value) {
        // 0 is "Auto-select", k the k-th export format.
        return value >= 0 && static_cast<std::size_t>(value) <= FileFormatHandler::get().getSaveFormatFilters().size();
    };

    options.clear();
    options["hkOpenFile"] = {control | 'O', hotkey};
    options["hkSaveFile"] = {control | 'S', hotkey};
    options["hkQuickSaveFile"] = {control | shift | 'S', hotkey};
    options["hkToggleDashboard"] = {'D', hotkey};
    options["hkToggleOutliner"] = {'O', hotkey};
    options["hkToggleSeams"] = {'S', hotkey};
    options["hkToggleWireframe"] = {'W', hotkey};
    options["hkRecenterView"] = {'F', hotkey};
    options["hkUndo"] = {control | 'Z', hotkey};
    options["hkRedo"] = {control | 'Y', hotkey};
    options["hkShowChecker"] = {'C', hotkey};
    options["hkShowStretch"] = {'V', hotkey};
    options["hkShowDefault"] = {'B', hotkey};
    options["hkHideSelected"] = {'H', hotkey};
    options["hkHideUnselected"] = {shift | 'H', hotkey};
    options["hkUnhideAll"] = {alt | 'H', hotkey};
    options["theme"] = {0, zeroOrOne};
    options["unwrapMenuDocked"] = {0, zeroOrOne};
    options["navigationPreset"] = {0, navigationPreset};
    options["updateCheck"] = {1, zeroOrOne};
    options["firstRun"] = {1, zeroOrOne};
    options["quickSaveFormat"] = {0, quickSaveFormat};

    fixedHotkeys.clear();
    fixedHotkeys["hkToggleViewmode"] = ' ';
    fixedHotkeys["hkUVTiling1"] = control | '1';
    fixedHotkeys["hkUVTiling2"] = control | '2';
    fixedHotkeys["hkUVTiling4"] = control | '3';
    fixedHotkeys["hkUVTiling8"] = control | '4';

    readFromFile();
}

std::optional<int> Options::getOption(const std::string& key) const
{
    if (const auto option = options.find(key); option != options.end())
        return option->second.value;
    if (const auto fixed = fixedHotkeys.find(key); fixed != fixedHotkeys.end())
        return fixed->second;
    return std::nullopt;
}

void Options::setOption(const std::string& key, int value)
{
    const auto option = options.find(key);
    if (option == options.end())
        return;
    OptionField& field = option->second;
    field.value = valueUnderCheck;
    field.value = field.validator(value) ? value : field.defaultValue;
    writeToFile();
}

bool Options::isHotkeyInUse(int code) const
{
    return std::any_of(options.begin(), options.end(), [code](const auto& option) {
        return isHotkeyKey(option.first) && option.second.value == code;
    });
}

bool Options::isHotkeyAcceptable(int code) const
{
    if (code == 0 || code == keyMask)
        return false;
    if (std::find(nonHotkeyKeys.begin(), nonHotkeyKeys.end(), code & keyMask) != nonHotkeyKeys.end())
        return false;
    return !isHotkeyInUse(code);
}

QString Options::getOptionsForQML() const
{
    QJsonObject document;
    for (const auto& [key, field] : options)
        document.insert(QString::fromStdString(key), field.value);

    QJsonArray navigationNames;
    for (const std::string& name : MouseInput::get().getNavPresets())
        navigationNames.append(QString::fromStdString(name));
    document.insert(QStringLiteral("navigationNames"), navigationNames);

    QJsonArray exportNames{QStringLiteral("Auto-select")};
    for (const std::string& filter : FileFormatHandler::get().getSaveFormatFilters())
        exportNames.append(QString::fromStdString(filter));
    document.insert(QStringLiteral("quickExportNames"), exportNames);

    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

std::string Options::GetFileStoragePath()
{
    const QString folder = QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation).value(0);
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string Options::GetSettingsFileName()
{
    return GetFileStoragePath() + "/" + AppInfo::getAppName() + ".settings";
}

void Options::writeToFile() const
{
    // A new file is written beside the old one and renamed over it, so a crash or a full disk
    // leaves the previous preferences in place instead of an empty file.
    QSaveFile file(QString::fromStdString(GetSettingsFileName()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(getOptionsForQML().toUtf8());
    file.commit();
}

void Options::readFromFile()
{
    QFile file(QString::fromStdString(GetSettingsFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        safelog::error("Cannot parse options file: {}", error.errorString().toStdString());
        return;
    }
    if (!document.isObject())
        return;

    // Every option member is taken in first and only then checked, in ascending name order, against
    // the values the file gives: a hotkey moved away in the file frees its old code for the option
    // that takes it, whichever of the two is read first. Of two options holding one code, the one
    // whose name sorts first keeps it.
    const QJsonObject members = document.object();
    std::map<std::string, int> pending;
    for (auto member = members.begin(); member != members.end(); ++member) {
        const std::string key = member.key().toStdString();
        const auto option = options.find(key);
        if (option == options.end())
            continue;
        pending.emplace(key, toOptionValue(member.value()));
        option->second.value = valueUnderCheck;
    }
    for (const auto& [key, value] : pending) {
        OptionField& field = options.at(key);
        field.value = field.validator(value) ? value : field.defaultValue;
    }
    if (!pending.empty())
        writeToFile();
}
