// Markdown as the about page's rich text: links in the colour asked for, and nothing else that would
// override the text item's own font and colour.
#include <MarkdownHtml.h>

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

// Links written as links and as bare addresses, in a heading, a paragraph and a list, take the colour; no
// other run names a colour, and the page names no font family.
TEST(MarkdownHtml, LinksTakeTheColourAndNothingElseNamesOne)
{
    const QColor colour("#0a6ea8");
    const QString html = markdownToHtml("# Title with [a link](https://a.example/)\n\n"
                                        "See https://b.example/ and **bold** text.\n\n"
                                        "- an item with [mail](mailto:c@d.example)\n",
                                        colour);
    EXPECT_FALSE(html.contains("font-family")) << html.toStdString();

    QTextDocument shown;
    shown.setHtml(html);
    std::vector<QString> links;
    QString plain;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString text = it.fragment().text();
            if (format.isAnchor()) {
                links.push_back(text + " -> " + format.anchorHref());
                EXPECT_EQ(format.foreground().color(), colour) << text.toStdString();
            } else {
                EXPECT_EQ(format.foreground().style(), Qt::NoBrush) << text.toStdString();
            }
        }
    EXPECT_EQ(links, (std::vector<QString>{"a link -> https://a.example/", "https://b.example/ -> https://b.example/",
                                           "mail -> mailto:c@d.example"}));
    EXPECT_EQ(shown.toPlainText(), "Title with a link\nSee https://b.example/ and bold text.\nan item with mail");
}
