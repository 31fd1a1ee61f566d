#include "DialogNameFilters.h"

namespace {

// Where the patterns of "Label (*.a *.b)" start and end; -1 when the filter has no patterns.
qsizetype patternsStart(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf('(');
    return open >= 0 && filter.endsWith(')') ? open + 1 : -1;
}

} // namespace

QString anyCaseNameFilter(const QString& filter)
{
    const qsizetype start = patternsStart(filter);
    if (start < 0)
        return filter;
    QString result = filter.left(start);
    for (qsizetype i = start; i < filter.size(); ++i) {
        const QChar c = filter[i];
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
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
    const qsizetype start = patternsStart(filter);
    if (start < 0)
        return filter;
    QString result = filter.left(start);
    for (qsizetype i = start; i < filter.size(); ++i) {
        // "[aA]" is the letter a of any case.
        if (filter[i] == '[' && i + 3 < filter.size() && filter[i + 3] == ']' && filter[i + 1].isLower() &&
            filter[i + 2] == filter[i + 1].toUpper()) {
            result += filter[i + 1];
            i += 3;
        } else {
            result += filter[i];
        }
    }
    return result;
}
