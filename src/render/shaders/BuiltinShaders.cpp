#include "BuiltinShaders.h"

#include <cstdlib>
#include <memory>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <SafeLog.h>
#include <quilm3d/ShaderCache.h>

namespace {

const std::string embeddedFolder = ":/Tarvolo/assets/shaders/";

// Include names are relative to the shader folder; a name that already carries the folder is kept.
std::string loadEmbedded(const std::string& name)
{
    const std::string path = name.starts_with(embeddedFolder) ? name : embeddedFolder + name;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        safelog::error("Cannot load embedded include file {}", path);
        std::exit(EXIT_FAILURE);
    }
    return file.readAll().toStdString();
}

} // namespace

void compileEmbeddedShaders()
{
    QDirIterator entries(QString::fromStdString(embeddedFolder), QDir::Files);
    while (entries.hasNext()) {
        const QString path = entries.next();
        safelog::trace("Loading embedded shader {}", path.toStdString());
        const QFileInfo info = entries.fileInfo();
        if (info.suffix() != QLatin1String("glsl"))
            continue;
        const std::string name = info.completeBaseName().toStdString();
        auto shader = std::make_unique<quilm3d::Shader>();
        shader->compileShaderWithIncludes(path.toStdString(), loadEmbedded);
        if (!shader->isReady()) {
            safelog::error("Embedded shader failed to load {} [{}]", info.fileName().toStdString(), name);
            continue;
        }
        quilm3d::cacheShader(name, std::move(shader));
        safelog::trace("Cached shader {} [{}]", path.toStdString(), name);
    }
}
