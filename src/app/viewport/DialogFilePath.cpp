#include "DialogFilePath.h"

#include <FileFormatHandler.h>

#include <optional>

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

// The extension of an export format row; empty for a row beyond the table.
QString rowExtension(int row)
{
    return row < 0 ? QString()
                   : QString::fromStdString(FileFormatHandler::get().getExtensionForExportFormatIndex(unsigned(row)));
}

} // namespace

int exportRowOfName(const QString& name, int chosenRow)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    if (extension.isEmpty())
        return -1;
    if (extension.compare(rowExtension(chosenRow), Qt::CaseInsensitive) == 0)
        return chosenRow;
    const std::optional<unsigned> row = FileFormatHandler::get().findExportFormatIndex(extension.toStdString());
    return row ? int(*row) : -1;
}

ExportFile exportFile(const QUrl& url, int chosenRow)
{
    QString path = localFilePath(url);
    const QString extension = rowExtension(chosenRow);
    const int format = extension.isEmpty() ? -1 : chosenRow;
    if (path.isEmpty())
        return {{}, format};
    const qsizetype typedFromRoot = path.indexOf(QLatin1String("//"));
    if (typedFromRoot >= 0)
        path = path.mid(typedFromRoot + 1);
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    if (name.isEmpty() || format < 0)
        return {path, format};
    if (const int named = exportRowOfName(name, chosenRow); named >= 0)
        return {path, named};
    // A name ending in a dot only lacks the extension itself.
    return {path + (name.endsWith('.') ? extension : '.' + extension), chosenRow};
}
