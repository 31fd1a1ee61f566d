/*
 * Converts file dialog filters between plain patterns and bracketed any-case ones, and splits a
 * filter into its single patterns. Both conversions share one helper that limits the change to the
 * last parenthesised group. The splitter makes its filter readable first, so it takes either
 * spelling.
 */
#include "DialogNameFilters.h"

#include <functional>

namespace {

// The filter with its patterns ("Label (*.a *.b)": what the parentheses at its end hold) rewritten; a
// filter without patterns as it is.
QString withPatterns(const QString& filter, const std::function<QString(const QString&)>& rewrite)
{
    const qsizetype open = filter.lastIndexOf('(');
    if (open < 0 || !filter.endsWith(')'))
        return filter;
    // The rewrite also receives the closing parenthesis and must pass it through; both callers do,
    // since it is no letter and opens no bracket.
    return filter.left(open + 1) + rewrite(filter.mid(open + 1));
}

} // namespace

QString anyCaseNameFilter(const QString& filter)
{
    return withPatterns(filter, [](const QString& patterns) {
        QString result;
        // Expects plain patterns: a second pass would turn "[dD]" into "[[dD][dD]]". Digits and
        // letters without case are copied unchanged.
        for (const QChar c : patterns)
            result += c.isLetter() && c.toLower() != c.toUpper() ? QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']')
                                                                 : QString(c);
        return result;
    });
}

QStringList anyCaseNameFilters(const QStringList& filters)
{
    QStringList result;
    result.reserve(filters.size());
    for (const QString& filter : filters)
        result.append(anyCaseNameFilter(filter));
    return result;
}

QString readableNameFilter(const QString& filter)
{
    return withPatterns(filter, [](const QString& patterns) {
        QString result;
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            // "[aA]" is the letter a of any case.
            const bool anyCase = patterns[i] == '[' && i + 3 < patterns.size() && patterns[i + 3] == ']' &&
                                 patterns[i + 1].isLower() && patterns[i + 2] == patterns[i + 1].toUpper();
            result += anyCase ? patterns[i + 1] : patterns[i];
            // With the loop's own increment this steps over all four characters of the group.
            if (anyCase)
                i += 3;
        }
        return result;
    });
}

QStringList nameFilterPatterns(const QString& filter)
{
    const QString readable = readableNameFilter(filter);
    const qsizetype open = readable.lastIndexOf('(');
    // The length leaves out both parentheses: "A (*.b)" has size 7 and open 2, so 3 characters
    // remain, "*.b".
    const QString patterns = open >= 0 && readable.endsWith(')') ? readable.mid(open + 1, readable.size() - open - 2)
                                                                  : readable;
    QStringList list = patterns.split(' ', Qt::SkipEmptyParts);
    return list.isEmpty() ? QStringList{QStringLiteral("*")} : list;
}
