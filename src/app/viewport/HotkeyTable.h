#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <QString>

// What a hotkey does in the viewport.
enum class HotkeyAction {
    ToggleViewmode,
    OpenFile,
    SaveFile,
    QuickSaveFile,
    ToggleWireframe,
    ToggleSeams,
    Undo,
    Redo,
    ToggleDashboard,
    ToggleOutliner,
    UVTiling1,
    UVTiling4,
    UVTiling16,
    UVTiling32,
    RecenterView,
    ShowChecker,
    ShowStretch,
    ShowDefault,
    HideSelected,
    HideUnselected,
    UnhideAll,
};

struct HotkeyRow {
    const char* option; // the option or fixed hotkey that holds the code
    HotkeyAction action;
};

// The rows in the order they are tried: a code that two options hold runs only the earlier row.
std::span<const HotkeyRow> hotkeyTable();

// The action of the first row whose option exists and holds `code`; `lookup` reads an option.
std::optional<HotkeyAction> matchHotkey(int code, const std::function<std::optional<int>(const std::string&)>& lookup);

// The display text of a hotkey code: the modifiers as "CTRL + ", "SHIFT + ", "ALT + ", "META + ", "KP + ",
// "GS + " in that order, then the key's portable text; empty for 0 and the unknown key.
QString hotkeyText(int code);
