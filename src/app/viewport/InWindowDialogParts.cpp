#include "InWindowDialogParts.h"

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <functional>

namespace {

// Qt's class of the popup an in-window FileDialog draws, a child of the window.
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

QQuickItem* firstItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches)
{
    if (!item)
        return nullptr;
    if (matches(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstItem(child, matches))
            return found;
    return nullptr;
}

} // namespace

InWindowDialogParts openInWindowDialogParts(QObject* fileDialog)
{
    InWindowDialogParts parts;
    QObject* popup = fileDialog ? openPopupOf(fileDialog) : nullptr;
    auto* background = popup ? popup->property("background").value<QQuickItem*>() : nullptr;
    if (!background || !background->parentItem())
        return parts;
    parts.fileDialog = fileDialog;
    parts.popup = popup;
    parts.face = background->parentItem();
    // The format box, the name field and the buttons sit in the footer.
    auto* footer = popup->property("footer").value<QQuickItem*>();
    parts.formatBox = firstItem(footer, [](QQuickItem* item) { return item->inherits("QQuickComboBox"); });
    parts.nameField = firstItem(footer, [](QQuickItem* item) { return item->objectName() == "fileNameTextField"; });
    parts.fileList = firstItem(parts.face, [](QQuickItem* item) { return item->objectName() == "fileDialogListView"; });
    parts.folderBar = firstItem(parts.face, [](QQuickItem* item) { return item->inherits("QQuickFolderBreadcrumbBar"); });
    // The buttons: the accept one reads the dialog's accept label.
    parts.buttonBox = firstItem(footer, [](QQuickItem* item) { return item->inherits("QQuickDialogButtonBox"); });
    const QString acceptLabel = fileDialog->property("acceptLabel").toString();
    parts.acceptButton = firstItem(parts.buttonBox, [&](QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == acceptLabel;
    });
    return parts;
}

void selectFormatRow(const InWindowDialogParts& parts, int row)
{
    const QStringList filters = parts.fileDialog ? parts.fileDialog->property("nameFilters").toStringList() : QStringList();
    if (!parts.formatBox || row < 0 || row >= filters.size())
        return;
    parts.formatBox->setProperty("currentIndex", row);
    // The dialog takes the filter as the text its box lists; the box here shows it as the user reads it.
    QMetaObject::invokeMethod(parts.popup, "selectNameFilter", Q_ARG(QString, filters.at(row)));
}
