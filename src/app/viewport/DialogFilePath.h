#pragma once

#include <QString>
#include <QUrl>

// The local file a URL from the QML names. Drops and picked files come as file URLs, but Qt's in-window
// file dialog makes a typed file name into a URL without the file scheme by parsing folder and name as URL
// text, so a "#" or "?" in the name began a fragment or a query there: they are put back. Other schemes
// and relative paths name no local file: empty.
QString localFilePath(const QUrl& url);

// What an export chosen in a dialog writes, and in which format.
struct ExportFile {
    QString path;    // empty when the URL names no local file
    int formatRow;   // export format row; -1 when none was chosen
};

// The export that a dialog's URL and chosen format row (of the export format table) stand for. A full path typed into the in-window dialog's name field is that
// path: the dialog puts its folder in front of whatever was typed ("/folder//home/me/x.obj"), and no
// folder path of its own holds "//". A name whose extension is an export format's (in any case) is
// written as it is, in that format: the chosen row when its extension is that one, else the first row
// that has it. Any other name gets the chosen row's extension. With no chosen row (-1) the path is the
// named file as it is.
ExportFile exportFile(const QUrl& url, int chosenRow);

// The row whose format a file name asks for by its extension (in any case): `chosenRow` when its
// extension is that one, else the first row that has it; -1 when the name has none of them.
int exportRowOfName(const QString& name, int chosenRow);
