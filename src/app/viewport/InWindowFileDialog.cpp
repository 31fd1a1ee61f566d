#include "InWindowFileDialog.h"

#include <QColor>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QWindow>

#include <utility>

namespace {

// Qt's class of the helper that a FileDialog holds while Qt Quick draws it.
constexpr char inWindowHelperClass[] = "QQuickPlatformFileDialog";
// Qt's class of the popup it draws, a child of the window.
constexpr char inWindowPopupClass[] = "QQuickFileDialogImpl";

QObject* openPopupOf(QObject* fileDialog)
{
    auto* window = fileDialog->property("parentWindow").value<QWindow*>();
    if (!window)
        return nullptr;
    // Only one dialog is open at a time: the visible popup is the one just opened.
    for (QObject* child : window->children())
        if (child->inherits(inWindowPopupClass) && child->property("visible").toBool())
            return child;
    return nullptr;
}

QQuickItem* firstItemOfClass(QQuickItem* item, const char* className)
{
    if (!item)
        return nullptr;
    if (item->inherits(className))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstItemOfClass(child, className))
            return found;
    return nullptr;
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
    QObject* popup = openPopupOf(fileDialog);
    if (!popup)
        return;
    // The box sits in the footer, beside the name field and the buttons.
    const auto* filter = fileDialog->property("selectedNameFilter").value<QObject*>();
    QQuickItem* box = firstItemOfClass(popup->property("footer").value<QQuickItem*>(), "QQuickComboBox");
    if (filter && box)
        box->setProperty("currentIndex", filter->property("index"));
    // The popup's own item holds what it draws: the Material theme set there reaches every control in it.
    // The attached properties are named as in QML, resolved with the imports of the dialog's own file.
    auto* background = popup->property("background").value<QQuickItem*>();
    QQuickItem* face = background ? background->parentItem() : nullptr;
    QQmlContext* context = qmlContext(fileDialog);
    if (!face || !context)
        return;
    QQmlProperty(face, QStringLiteral("Material.theme"), context).write(materialTheme);
    QQmlProperty(face, QStringLiteral("Material.accent"), context).write(accent);
    // The dialog's frame, lists and footer are drawn in palette colours: those of the theme's dialogs.
    auto* palette = popup->property("palette").value<QObject*>();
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
    QQuickItem* folderBar = firstItemOfClass(face, "QQuickFolderBreadcrumbBar");
    if (auto* folderFace = folderBar ? folderBar->property("background").value<QQuickItem*>() : nullptr)
        folderFace->setProperty("color", material("backgroundColor"));
}
