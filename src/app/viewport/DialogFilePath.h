#pragma once

#include <QString>
#include <QUrl>

// The local file a URL from the QML names. Drops and picked files come as file URLs, but Qt's in-window
// file dialog makes a typed file name into a URL without the file scheme by parsing folder and name as URL
// text, so a "#" or "?" in the name began a fragment or a query there: they are put back. Other schemes
// and relative paths name no local file: empty.
QString localFilePath(const QUrl& url);
