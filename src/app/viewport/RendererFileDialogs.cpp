// The viewport item's invokables for the import and export dialogs: where an export writes, what it
// would replace, and the in-window dialog's fitting.
#include "FboInSGRenderer.h"

#include "DialogFilePath.h"
#include "InWindowFileDialog.h"

#include <ExportCompanions.h>
#include <FileFormatHandler.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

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
    if (formatIndex >= 0)
        FileFormatHandler::get().getIdentifierForFormatIndex(unsigned(formatIndex), writerId, assimpId);
    std::vector<std::string> written{path.toStdString()};
    for (const std::string& companion : exportCompanionFiles(written.front(), assimpId))
        written.push_back(companion);
    QStringList existing;
    for (const std::string& file : written) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::u8path(file), ignored))
            existing.append(QString::fromStdString(file));
    }
    return existing;
}

bool FboInSGRenderer::isInWindowDialog(QObject* dialog)
{
    return isInWindowFileDialog(dialog);
}

void FboInSGRenderer::fitInWindowDialog(QObject* dialog, int materialTheme, const QColor& accent)
{
    if (dialog)
        fitOpenInWindowFileDialog(dialog, materialTheme, accent);
}
