#include "InWindowFormatBox.h"

#include "DialogNameFilters.h"

#include <QQuickItem>
#include <QStringList>
#include <QVariant>

FormatBoxPicks::FormatBoxPicks(const InWindowDialogParts& parts) : QObject(parts.formatBox), parts(parts)
{
    setObjectName(QStringLiteral("formatBoxPicks"));
    QObject::disconnect(parts.formatBox, SIGNAL(activated(int)), nullptr, nullptr);
    connect(parts.formatBox, SIGNAL(activated(int)), this, SLOT(picked(int)));
}

void FormatBoxPicks::picked(int row)
{
    selectFormatRow(parts, row);
    // A format is picked once: the keys go back to the name field, for the name that follows.
    if (parts.nameField && parts.nameField->isVisible())
        parts.nameField->forceActiveFocus(Qt::OtherFocusReason);
}

void fitFormatBox(const InWindowDialogParts& parts)
{
    QQuickItem* box = parts.formatBox;
    if (!box)
        return;
    QStringList labels;
    for (const QString& filter : parts.fileDialog->property("nameFilters").toStringList())
        labels.append(readableNameFilter(filter));
    // The dialog's binding sets the box's list anew only when its filters change, which they don't.
    box->setProperty("model", labels);
    if (!box->findChild<FormatBoxPicks*>(QString(), Qt::FindDirectChildrenOnly))
        new FormatBoxPicks(parts);
    if (const auto* filter = parts.fileDialog->property("selectedNameFilter").value<QObject*>())
        box->setProperty("currentIndex", filter->property("index"));
}
