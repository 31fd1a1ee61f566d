#include "InWindowFileDialog.h"

#include "InWindowDialogParts.h"
#include "InWindowFormatBox.h"
#include "InWindowNameField.h"

#include <QColor>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <utility>

namespace {

// Qt's class of the helper that a FileDialog holds while Qt Quick draws it.
constexpr char inWindowHelperClass[] = "QQuickPlatformFileDialog";

void fitTheme(const InWindowDialogParts& parts, int materialTheme, const QColor& accent)
{
    // The popup's own item holds what it draws: the Material theme set there reaches every control in it.
    // The attached properties are named as in QML, resolved with the imports of the dialog's own file.
    QQmlContext* context = qmlContext(parts.fileDialog);
    if (!context)
        return;
    QQuickItem* face = parts.face;
    QQmlProperty(face, QStringLiteral("Material.theme"), context).write(materialTheme);
    QQmlProperty(face, QStringLiteral("Material.accent"), context).write(accent);
    // The dialog's frame, lists and footer are drawn in palette colours: those of the theme's dialogs.
    auto* palette = parts.popup->property("palette").value<QObject*>();
    if (!palette)
        return;
    const auto material = [&](const char* name) {
        return QQmlProperty(face, QStringLiteral("Material.") + QLatin1String(name), context).read();
    };
    const std::pair<const char*, const char*> roles[] = {
        {"window", "dialogColor"},         {"light", "dialogColor"},   {"base", "dialogColor"},
        {"button", "hintTextColor"},       {"dark", "dividerColor"},   {"mid", "dividerColor"},
        {"midlight", "rippleColor"},       {"highlight", "listHighlightColor"},
        {"text", "foreground"},            {"windowText", "foreground"}, {"buttonText", "foreground"},
        {"highlightedText", "foreground"},
    };
    for (const auto& [role, colour] : roles)
        palette->setProperty(role, material(colour));
    // The folder bar's face is white whatever the palette.
    QQuickItem* folderBar = parts.folderBar;
    if (auto* folderFace = folderBar ? folderBar->property("background").value<QQuickItem*>() : nullptr)
        folderFace->setProperty("color", material("backgroundColor"));
}

} // namespace

bool isInWindowFileDialog(const QObject* fileDialog)
{
    if (!fileDialog)
        return false;
    for (const QObject* child : fileDialog->children())
        if (child->inherits(inWindowHelperClass))
            return true;
    return false;
}

void fitOpenInWindowFileDialog(QObject* fileDialog, int materialTheme, const QColor& accent)
{
    if (!isInWindowFileDialog(fileDialog))
        return;
    const InWindowDialogParts parts = openInWindowDialogParts(fileDialog);
    if (!parts.popup)
        return;
    fitFormatBox(parts);
    fitTheme(parts, materialTheme, accent);
    if (parts.nameField && parts.nameField->isVisible())
        keepKeysInNameField(parts);
}
