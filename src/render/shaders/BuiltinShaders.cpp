/*
 * Compiles GLSL programs from the Qt resources and from a folder on disk, and puts them into the
 * shared shader cache under their base names. Both routes resolve includes through a loader
 * function, and this is where they differ: the embedded loader ends the process when a file is
 * missing, the external one returns empty text. A program enters the cache only once it reports
 * ready. The external route skips names that are already cached, so the embedded programs must be
 * compiled first to take precedence.
 */
#include "BuiltinShaders.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <FileUtils.h>
#include <SafeLog.h>
#include <quilm3d/EngineFiles.h>
#include <quilm3d/ShaderCache.h>

namespace {

// The leading ":/" addresses Qt resources. The trailing slash is needed because file names are
// appended directly.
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

// Opens the name as given, without a folder prefix. Empty text stands for failure, and
// compileExternal treats a file that is really empty the same way.
std::string loadExternal(const std::string& name)
{
    auto text = utils::readTextFile(name);
    if (!text) {
        safelog::error("Failed to load text file from: {}", name);
        return {};
    }
    return std::move(*text);
}

// The error_code overload keeps a failing file query from throwing. A directory called "a.glsl" is
// rejected, and so are "a.glsl.bak", whose extension is ".bak", and a file named just ".glsl",
// which has no extension.
bool isExternalProgram(const std::string& entry)
{
    const std::filesystem::path path(entry);
    std::error_code error;
    return !std::filesystem::is_directory(path, error) && path.has_filename() && path.has_extension() &&
           path.extension() == ".glsl";
}

// Like compileShaderWithIncludes, except that a file which cannot be read fails this program only:
// a folder on disk is no part of the build.
std::unique_ptr<quilm3d::Shader> compileExternal(const std::string& path)
{
    const std::string source = loadExternal(path);
    if (source.empty())
        return nullptr;
    // Starts with the program's own path, so the program counts as visited before its includes are
    // followed.
    std::unordered_set<std::string> visited{path};
    auto shader = std::make_unique<quilm3d::Shader>();
    // The outcome is not tested here; the caller asks isReady, as a non-null result only means
    // that the source was read.
    shader->compileShader(quilm3d::collectIncludesRecursively(source, visited, loadExternal));
    return shader;
}

} // namespace

void compileEmbeddedShaders()
{
    // Without the Subdirectories flag only the top level is listed, so include files in
    // sub-folders are not compiled as programs.
    QDirIterator entries(QString::fromStdString(embeddedFolder), QDir::Files);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString path = QString::fromStdString(embeddedFolder) + info.fileName();
        safelog::trace("Loading embedded shader {}", path.toStdString());
        if (info.suffix() != QLatin1String("glsl"))
            continue;
        // Drops only the last extension: "a.b.glsl" is cached as "a.b". stem() in the external
        // route does the same, so names from both routes are comparable.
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

bool compileExternalShaders(const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    bool allLoaded = true;
    for (const std::string& path : quilm3d::getEntriesInFolder(folder)) {
        if (!isExternalProgram(path))
            continue;
        const std::string name = std::filesystem::path(path).stem().string();
        // This also covers two files of the folder with the same base name: the first one that
        // compiles is kept.
        if (quilm3d::getShader(name))
            continue; // a built-in program is never replaced
        auto shader = compileExternal(path);
        // The null test must come first, since an unreadable source yields no shader object.
        if (!shader || !shader->isReady()) {
            safelog::error("Shader loader failed to load {} [{}]", path, name);
            allLoaded = false;
            continue;
        }
        quilm3d::cacheShader(name, std::move(shader));
        safelog::trace("Cached shader {} [{}]", path, name);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (allLoaded)
        safelog::trace("All shaders loaded successfully in {} sec", seconds);
    else
        safelog::error("Not all shaders loaded! Some shaders loaded successfully in {} sec", seconds);
    // Skipped names do not count against the result, and a folder without programs gives true.
    return allLoaded;
}
