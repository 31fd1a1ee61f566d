#include "DialogFilePath.h"

QString localFilePath(const QUrl& url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.scheme().isEmpty() || !url.host().isEmpty())
        return {};
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith('/'))
        return {};
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyDecoded);
    if (url.hasFragment())
        path += '#' + url.fragment(QUrl::FullyDecoded);
    return path;
}

namespace {

bool rowHasExtension(int row, const QString& extension, const std::vector<std::string>& rowExtensions)
{
    return row >= 0 && std::size_t(row) < rowExtensions.size() &&
           extension.compare(QString::fromStdString(rowExtensions[std::size_t(row)]), Qt::CaseInsensitive) == 0;
}

} // namespace

int exportRowOfName(const QString& name, int chosenRow, const std::vector<std::string>& rowExtensions)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return -1;
    const QString extension = name.mid(dot + 1);
    if (extension.isEmpty())
        return -1;
    if (rowHasExtension(chosenRow, extension, rowExtensions))
        return chosenRow;
    for (std::size_t row = 0; row < rowExtensions.size(); ++row)
        if (rowHasExtension(int(row), extension, rowExtensions))
            return int(row);
    return -1;
}

ExportFile exportFile(const QUrl& url, int chosenRow, const std::vector<std::string>& rowExtensions)
{
    QString path = localFilePath(url);
    if (path.isEmpty())
        return {{}, chosenRow};
    const qsizetype typedFromRoot = path.indexOf(QLatin1String("//"));
    if (typedFromRoot >= 0)
        path = path.mid(typedFromRoot + 1);
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    const bool chosen = chosenRow >= 0 && std::size_t(chosenRow) < rowExtensions.size();
    if (name.isEmpty() || !chosen)
        return {path, chosen ? chosenRow : -1};
    if (const int named = exportRowOfName(name, chosenRow, rowExtensions); named >= 0)
        return {path, named};
    // A name ending in a dot only lacks the extension itself.
    const QString extension = QString::fromStdString(rowExtensions[std::size_t(chosenRow)]);
    return {path + (name.endsWith('.') ? extension : '.' + extension), chosenRow};
}
