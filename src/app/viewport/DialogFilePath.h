#pragma once

#include <QString>
#include <QUrl>

// The local file a URL from the QML names. Drops and picked files come as file URLs, but Qt's in-window
// file dialog makes a typed file name into a URL without the file scheme by parsing folder and name as URL
// text, so a "#" or "?" in the name began a fragment or a query there: they are put back. Other schemes
// and relative paths name no local file: empty.
QString localFilePath(const QUrl& url);

// The file an export chosen in a dialog writes. A full path typed into the in-window dialog's name field
// is that path: the dialog puts its folder in front of whatever was typed ("/folder//home/me/x.obj"), and
// no folder path of its own holds "//". A file name without an extension gets `extension` (that of the
// chosen format; none when empty). Empty when the URL names no local file.
QString exportFilePath(const QUrl& url, const QString& extension);
