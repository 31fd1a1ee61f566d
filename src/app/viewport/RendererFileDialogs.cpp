// The viewport item's invokables for the import and export dialogs: which dialog the window shows, what a
// name typed into its own dialog names, how its format box reads and changes a name, where an export
// writes and what it would replace.
#include "FboInSGRenderer.h"

#include "DesktopFileDialogs.h"
#include "DialogFilePath.h"
#include "DialogNameFilters.h"

#include <ExportCompanions.h>
#include <FileFormatHandler.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Path and format row both come from this one resolution, so the two invokables below agree when
// given the same arguments. Tolerant mode accepts a URL with a stray percent sign.
ExportFile chosenExport(const QString& url, int formatIndex)
{
    return exportFile(QUrl(url, QUrl::TolerantMode), formatIndex);
}

} // namespace

QString FboInSGRenderer::exportTargetPath(const QString& url, int formatIndex)
{
    return chosenExport(url, formatIndex).path;
}

int FboInSGRenderer::exportTargetFormat(const QString& url, int formatIndex)
{
    return chosenExport(url, formatIndex).formatRow;
}

QStringList FboInSGRenderer::filesReplacedByExport(const QString& path, int formatIndex)
{
    if (path.isEmpty())
        return {};
    int writerId = -1;
    std::string assimpId;
    // A negative row skips the query and leaves the identifier empty; the companion files are then
    // looked up with that empty identifier.
    if (formatIndex >= 0)
        FileFormatHandler::get().getIdentifierForFormatIndex(unsigned(formatIndex), writerId, assimpId);
    // The export's own file comes first, so it also leads the returned list if it exists.
    std::vector<std::string> written{path.toStdString()};
    for (const std::string& companion : exportCompanionFiles(written.front(), assimpId))
        written.push_back(companion);
    QStringList existing;
    for (const std::string& file : written) {
        // With an error code the check doesn't throw: a path that can't be queried is left out
        // like one that doesn't exist. The strings are UTF-8, hence u8path.
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::u8path(file), ignored))
            existing.append(QString::fromStdString(file));
    }
    return existing;
}

bool FboInSGRenderer::usesDesktopFileDialogs()
{
    return desktopOffersFileDialogs();
}

QString FboInSGRenderer::fileDialogStartFolder()
{
    // The process's working directory, read anew at each call.
    return QDir::currentPath();
}

QVariantMap FboInSGRenderer::fileDialogTarget(const QString& folder, const QString& typed)
{
    const QString path = typedDialogPath(folder, typed);
    const QFileInfo info(path);
    // A typed name that matches nothing on disk still returns its path, with both flags false.
    return {
        {QStringLiteral("path"), path},
        {QStringLiteral("isFolder"), !path.isEmpty() && info.isDir()},
        {QStringLiteral("isFile"), !path.isEmpty() && info.isFile()},
    };
}

QString FboInSGRenderer::readableNameFilter(const QString& filter)
{
    // The leading :: picks the free function; without it the member would call itself without end.
    // The same holds for nameFilterPatterns.
    return ::readableNameFilter(filter);
}

QStringList FboInSGRenderer::nameFilterPatterns(const QString& filter)
{
    return ::nameFilterPatterns(filter);
}

int FboInSGRenderer::exportFormatOfName(const QString& name, int formatIndex)
{
    return exportRowOfName(name, formatIndex);
}

QString FboInSGRenderer::nameWithExportFormat(const QString& name, int formatIndex)
{
    return nameWithExportExtension(name, formatIndex);
}
