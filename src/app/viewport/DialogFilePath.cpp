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

QString exportFilePath(const QUrl& url, const QString& extension)
{
    QString path = localFilePath(url);
    if (path.isEmpty())
        return {};
    const qsizetype typedFromRoot = path.indexOf(QLatin1String("//"));
    if (typedFromRoot >= 0)
        path = path.mid(typedFromRoot + 1);
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    if (name.isEmpty() || extension.isEmpty() || name.contains('.'))
        return path;
    return path + '.' + extension;
}
