/*
 * Builds the path and format row of a quick export from the source file's folder, base name and
 * suffix. The format is settled first, because the search for a free name tests the full path,
 * extension included.
 */
#include "QuickExportName.h"

#include <QFileInfo>
#include <QString>

#include <StringHelper.h>

namespace {

std::string joinName(const std::string& folder, const std::string& base, const std::string& extension)
{
    std::string path = folder + "/" + base;
    if (!extension.empty())
        path += "." + extension;
    return path;
}

} // namespace

QuickExportTarget quickExportTarget(const std::string& sourcePath, int choice, unsigned sourceFormatIndex,
                                    const std::function<std::string(unsigned)>& extensionOfRow,
                                    const std::function<bool(const std::string&)>& exists)
{
    const QFileInfo source(QString::fromStdString(sourcePath));
    const std::string folder = source.absolutePath().toStdString();
    // Only the last suffix is split off: "part.v2.obj" gives "part.v2" and "obj".
    std::string base = source.completeBaseName().toStdString();
    std::string extension = source.suffix().toStdString();
    unsigned formatIndex = sourceFormatIndex;

    if (choice > 0) {
        const auto row = static_cast<unsigned>(choice - 1);
        // Choice 3 asks for row 2. If that has no extension, format and extension both stay the
        // source's, so the two never disagree.
        if (std::string rowExtension = extensionOfRow(row); !rowExtension.empty()) {
            formatIndex = row;
            extension = std::move(rowExtension);
        }
    }

    std::string path = joinName(folder, base, extension);
    while (exists(path)) {
        base = StringHelper::incrementFileName(base);
        path = joinName(folder, base, extension);
    }
    return {path, formatIndex};
}
