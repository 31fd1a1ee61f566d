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
