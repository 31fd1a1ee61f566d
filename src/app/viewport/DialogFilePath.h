#pragma once

#include <QString>
#include <QUrl>

// The local file a URL from the QML names: drops and the file dialogs hand over file URLs. Other schemes
// and text that is no file URL name no local file: empty.
QString localFilePath(const QUrl& url);

// What an export chosen in a dialog writes, and in which format.
struct ExportFile {
    QString path;    // empty when the URL names no local file
    int formatRow;   // export format row; -1 when none was chosen
};

// The export that a dialog's URL and chosen format row (of the export format table) stand for. A name
// whose extension is an export format's (in any case) is written as it is, in that format: the chosen row
// when its extension is that one, else the first row that has it. Any other name gets the chosen row's
// extension. With no chosen row (-1) the path is the named file as it is.
ExportFile exportFile(const QUrl& url, int chosenRow);

// The row whose format a file name asks for by its extension (in any case): `chosenRow` when its
// extension is that one, else the first row that has it; -1 when the name has none of them.
int exportRowOfName(const QString& name, int chosenRow);

// The name as picking the export format `row` in the export dialog leaves it: an extension of an export
// format (in any case) gives way to the row's, any other name gets the row's added ("cube.v2" becomes
// "cube.v2.fbx", "packed." "packed.fbx"). The base name stays as it is; an empty name stays empty.
QString nameWithExportExtension(const QString& name, int row);

// What a text typed into the window's file dialog names, seen from the folder the dialog shows: a path
// from the root as it is, "~" or "~/..." below the home folder, any other text a path below that folder,
// with "." and ".." steps and doubled slashes resolved. The characters are taken as typed ("%78", "#" and
// "?" are parts of a name, not URL syntax). Empty for blank text.
QString typedDialogPath(const QString& folder, const QString& typed);
