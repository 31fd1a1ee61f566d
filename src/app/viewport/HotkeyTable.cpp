/*
 * Turns a combined key-and-modifier code into a viewport action or into display text. The rows
 * hold option names, not codes: the caller's lookup supplies the code for each name while
 * matching, so a rebound option needs no change here. Matching compares whole codes, modifiers
 * included, while the text is built by splitting a code into its modifier bits and its key.
 */
#include "HotkeyTable.h"

#include <array>
#include <cstdint>

#include <QKeySequence>

namespace {

constexpr std::array rows{
    HotkeyRow{"hkToggleViewmode", HotkeyAction::ToggleViewmode},
    HotkeyRow{"hkOpenFile", HotkeyAction::OpenFile},
    HotkeyRow{"hkSaveFile", HotkeyAction::SaveFile},
    HotkeyRow{"hkQuickSaveFile", HotkeyAction::QuickSaveFile},
    HotkeyRow{"hkToggleWireframe", HotkeyAction::ToggleWireframe},
    HotkeyRow{"hkToggleSeams", HotkeyAction::ToggleSeams},
    HotkeyRow{"hkUndo", HotkeyAction::Undo},
    HotkeyRow{"hkRedo", HotkeyAction::Redo},
    HotkeyRow{"hkToggleDashboard", HotkeyAction::ToggleDashboard},
    HotkeyRow{"hkToggleOutliner", HotkeyAction::ToggleOutliner},
    // The key names count tiles; the values are those of the QML's tiling buttons.
    HotkeyRow{"hkUVTiling1", HotkeyAction::UVTiling1},
    HotkeyRow{"hkUVTiling2", HotkeyAction::UVTiling4},
    HotkeyRow{"hkUVTiling4", HotkeyAction::UVTiling16},
    HotkeyRow{"hkUVTiling8", HotkeyAction::UVTiling32},
    HotkeyRow{"hkRecenterView", HotkeyAction::RecenterView},
    HotkeyRow{"hkShowChecker", HotkeyAction::ShowChecker},
    HotkeyRow{"hkShowStretch", HotkeyAction::ShowStretch},
    HotkeyRow{"hkShowDefault", HotkeyAction::ShowDefault},
    HotkeyRow{"hkHideSelected", HotkeyAction::HideSelected},
    HotkeyRow{"hkHideUnselected", HotkeyAction::HideUnselected},
    HotkeyRow{"hkUnhideAll", HotkeyAction::UnhideAll},
};

// The low 25 bits hold the key; the modifier bits below start just above, at 0x02000000, so the
// two parts never overlap.
constexpr std::uint32_t keyMask = 0x01FFFFFF;

struct ModifierName {
    std::uint32_t bit;
    const char* text;
};

constexpr std::array modifierNames{
    ModifierName{0x04000000, "CTRL + "}, ModifierName{0x02000000, "SHIFT + "}, ModifierName{0x08000000, "ALT + "},
    ModifierName{0x10000000, "META + "}, ModifierName{0x20000000, "KP + "},    ModifierName{0x40000000, "GS + "},
};

} // namespace

std::span<const HotkeyRow> hotkeyTable()
{
    // The span stays valid for the whole run, since the array is a namespace-scope constant.
    return rows;
}

std::optional<HotkeyAction> matchHotkey(int code, const std::function<std::optional<int>(const std::string&)>& lookup)
{
    for (const HotkeyRow& row : rows) {
        const std::optional<int> value = lookup(row.option);
        // An option that doesn't exist skips its row instead of ending the search.
        if (value && *value == code)
            return row.action;
    }
    return std::nullopt;
}

QString hotkeyText(int code)
{
    const auto bits = static_cast<std::uint32_t>(code);
    if (bits == 0 || bits == keyMask)
        return {};
    QString text;
    for (const ModifierName& modifier : modifierNames)
        if (bits & modifier.bit)
            text += QString::fromLatin1(modifier.text);
    // For 0x06000053 the loop has written "CTRL + SHIFT + " and the mask leaves 0x53, giving "CTRL
    // + SHIFT + S".
    text += QKeySequence(static_cast<int>(bits & keyMask)).toString(QKeySequence::PortableText);
    return text;
}
