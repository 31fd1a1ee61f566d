#include "MarkdownHtml.h"

#include <utility>
#include <vector>

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

QString markdownToHtml(const QString& markdown, const QColor& linkColour)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    // Found first and recoloured afterwards: a format change may split or merge the fragments walked.
    std::vector<std::pair<int, int>> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links.emplace_back(it.fragment().position(), it.fragment().position() + it.fragment().length());
    QTextCharFormat colour;
    colour.setForeground(linkColour);
    QTextCursor cursor(&document);
    for (const auto& [start, end] : links) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(colour);
    }
    // A fragment's HTML leaves out the document's default font, which would override the item's.
    return QTextDocumentFragment(&document).toHtml();
}
