#pragma once

#include <QColor>
#include <QString>

// Markdown as the HTML of a rich text item, its links drawn in `linkColour`. Qt's Markdown reader gives every
// link the application palette's link colour (pure blue), which a Text item's linkColor does not replace.
// Only the text's own formats are written: the item's font and text colour apply to the rest.
QString markdownToHtml(const QString& markdown, const QColor& linkColour);
