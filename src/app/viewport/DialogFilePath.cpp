#include "DialogFilePath.h"

#include <FileFormatHandler.h>

#include <QDir>

#include <optional>

QString localFilePath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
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
    const QString path = localFilePath(url);
    const QString extension = rowExtension(chosenRow);
    const int format = extension.isEmpty() ? -1 : chosenRow;
    if (path.isEmpty())
        return {{}, format};
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    if (name.isEmpty() || format < 0)
        return {path, format};
    if (const int named = exportRowOfName(name, chosenRow); named >= 0)
        return {path, named};
    // A name ending in a dot only lacks the extension itself.
    return {path + (name.endsWith('.') ? extension : '.' + extension), chosenRow};
}

QString nameWithExportExtension(const QString& name, int row)
{
    const QString extension = rowExtension(row);
    if (name.isEmpty() || extension.isEmpty())
        return name;
    if (exportRowOfName(name, row) >= 0)
        return name.left(name.lastIndexOf('.') + 1) + extension;
    return name + (name.endsWith('.') ? extension : '.' + extension);
}

QString typedDialogPath(const QString& folder, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    // "~" alone or before a slash is the home folder, as in a shell; "~x" is a name.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + typed.mid(1));
    // QDir::cleanPath works on the text alone: no character of a name is interpreted.
    return QDir::cleanPath(typed.startsWith('/') ? typed : folder + '/' + typed);
}
