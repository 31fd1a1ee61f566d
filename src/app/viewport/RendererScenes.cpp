// The item's scene life cycle: loading on a thread of its own, switching, unloading and exporting.
#include "DialogFilePath.h"
#include "DialogNameFilters.h"
#include "FboInSGRenderer.h"
#include "PackingJobScene.h"
#include "QuickExportName.h"
#include "SceneIdText.h"

#include <chrono>
#include <filesystem>
#include <future>

#include <QPointer>

#include <ChannelDisplay.h>
#include <FileFormatHandler.h>
#include <FileIO.h>
#include <GeneratedImageCache.h>
#include <Options.h>
#include <RendererStorage.h>
#include <SafeLog.h>
#include <SceneLoading.h>
#include <SceneStorage.h>
#include <Settings.h>
#include <Signaling.h>
#include <Undo.h>
#include <ViewSwitch.h>

namespace {

// The most recent load. Replacing the future waits for the load it held.
std::future<void> sceneLoaderFuture;

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    void restart() { start = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

QStringList fromUtf8List(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(QString::fromStdString(text));
    return list;
}

} // namespace

void FboInSGRenderer::waitForSceneLoad()
{
    if (sceneLoaderFuture.valid())
        sceneLoaderFuture.wait();
}

void FboInSGRenderer::fileDropped(const QUrl& url)
{
    const std::string path = url.toLocalFile().toStdString();
    safelog::trace("File dropped: {}", path);
    const uuids::uuid id = uuids::uuid_system_generator{}();
    safelog::trace("scene uuid generated: {}", uuids::to_string(id));

    QPointer<FboInSGRenderer> item(this);
    auto load = std::async(std::launch::async, [id, path, url, item]() {
        const Stopwatch stopwatch;
        std::string error;
        if (!SceneStorage::get().load(id, path, error)) {
            safelog::error("failed to load scene {}", path);
            signaling.emitFileLoadCompleted(false, QString(), QString());
            signaling.emitUserNotification(0, "Cannot open file. " + error);
            return;
        }
        safelog::trace("loaded scene {} in {} sec", path, stopwatch.seconds());
        dispatchToMainThread([id, path, url, item]() {
            if (item)
                item->completeSceneLoad(id, path, url);
        });
    });
    // Waits here for an earlier load that still runs; the new one runs already.
    sceneLoaderFuture = std::move(load);
}

void FboInSGRenderer::completeSceneLoad(const uuids::uuid& id, const std::string& path, const QUrl& url)
{
    const unsigned numObjects = SceneStorage::get().getNumObjects(id);
    Settings::get().initScene(id, numObjects);

    // Building the render scene and the UV view creates GPU buffers, and the lists must not reach the
    // QML before the render scene stands: everything runs together with the context current.
    runWithGLContext([this, id, path, url, numObjects]() {
        Stopwatch stopwatch;
        const bool loaded = gl::loadScene(id, path);
        safelog::trace("gl::loadScene completed in {} sec", stopwatch.seconds());
        stopwatch.restart();
        for (unsigned object = 0; object < numObjects; ++object)
            for (std::uint32_t channel = 0; channel < FileIO::numMapChannels(); ++channel)
                gl::loadUV(id, object, channel);
        // The scene is not active yet: the QML switches to it when it hears of the load.
        createUVIcons(id);
        safelog::trace("loadUV and createUVIcons completed in {} sec", stopwatch.seconds());

        signaling.emitUpdateScenesList(getRendererStorage().getSceneDataList());
        signaling.emitUpdateObjectsList(SceneStorage::get().getObjectDataList(id));
        signaling.emitFileLoadCompleted(loaded, url.path(QUrl::FullyDecoded), sceneIdText(id));
    });
}

void FboInSGRenderer::switchScene(const QString& id)
{
    const std::optional<uuids::uuid> scene = parseSceneId(id);
    if (!scene)
        return;
    RendererStorage& storage = getRendererStorage();
    if (*scene == storage.getActiveSceneId())
        return;
    // A dashboard tile clicked while its scene fades out names a scene that is gone: the frame would
    // find no render scene for it.
    if (!storage.findScene(*scene))
        return;

    runWithGLContext([this, scene = *scene, id]() {
        RendererStorage& state = getRendererStorage();
        state.setActiveScene(scene);
        // A theme switch while another scene was on display left this one's icons in the old colours.
        remakeStaleUVIcons(scene);
        gl::toggleViewModeTo3D(true);
        signaling.emitUpdateScenesList(state.getSceneDataList());
        signaling.emitUpdateObjectsList(SceneStorage::get().getObjectDataList(scene));
        signaling.emitSwitchSceneCompleted(id);
        signaling.emitRequestMapChannelChange(0);
        signaling.emitViewmodeChanged(true);
        update();
    });
}

void FboInSGRenderer::unloadScene(const QString& id)
{
    const std::optional<uuids::uuid> scene = parseSceneId(id);
    if (!scene)
        return;
    if (isPackingScene(*scene)) {
        // The job reads and writes this scene's data until it ends.
        safelog::warn("Scene {} is not unloaded while its UV maps are being calculated", id.toStdString());
        signaling.emitUserNotification(3, "Cannot close a scene while its UV maps are being calculated");
        return;
    }

    runWithGLContext([this, scene = *scene, id]() {
        const uuids::uuid active = getRendererStorage().getActiveSceneId();
        safelog::trace("Unloading scene {}", id.toStdString());
        gl::unloadScene(scene);
        SceneStorage::get().discardScene(scene);
        GeneratedImageCache::get().deleteSceneCache(scene);
        Undo::get().purgeScene(scene);
        Settings::get().removeScene(scene);

        if (scene != active) {
            signaling.emitUpdateScenesList(getRendererStorage().getSceneDataList());
            return;
        }
        safelog::trace("  The unloaded scene is currently active!");
        const std::vector<std::string> remaining = getRendererStorage().getSceneIdStrings();
        if (remaining.empty()) {
            safelog::trace("  We have no scenes left. Returning to spash screen.");
            update();
            signaling.emitAllScenesUnloaded();
            return;
        }
        safelog::trace("  Switching to scene {}", remaining.front());
        switchScene(QString::fromStdString(remaining.front()));
    });
}

void FboInSGRenderer::saveSceneAs(const QString& url, int formatIndex)
{
    const std::optional<uuids::uuid> scene = parseSceneId(getCurrentSceneId());
    if (!scene || scene->is_nil())
        return;
    const std::string path = localFilePath(QUrl(url, QUrl::TolerantMode)).toStdString();
    if (path.empty()) {
        signaling.emitUserNotification(0, "Cannot write file. Not a local file: " + url.toStdString());
        return;
    }

    int writerId = -1;
    std::string assimpId;
    FileFormatHandler::get().getIdentifierForFormatIndex(static_cast<unsigned>(formatIndex), writerId, assimpId);
    std::string error;
    if (SceneStorage::get().save(*scene, path, writerId, assimpId, error)) {
        signaling.emitUserNotification(1, "Scene exported to: " + path);
        return;
    }
    safelog::error("failed to write scene {}", path);
    signaling.emitUserNotification(0, "Cannot write file. " + error);
}

void FboInSGRenderer::quickSaveScene()
{
    if (!isSceneActive())
        return;
    const FileFormatHandler& formats = FileFormatHandler::get();
    const std::string source = getCurrentScenePath().toStdString();
    const int choice = Options::get().getOption("quickSaveFormat").value_or(0);
    const auto extensionOfRow = [&formats](unsigned row) { return formats.getExtensionForExportFormatIndex(row); };
    // The format does not depend on which names are taken; a name is taken when the file or one that
    // the format writes beside it exists.
    const unsigned formatIndex =
        quickExportTarget(source, choice, getcurrentSceneFilter(), extensionOfRow, [](const std::string&) { return false; })
            .formatIndex;
    const QuickExportTarget target =
        quickExportTarget(source, choice, getcurrentSceneFilter(), extensionOfRow, [this, formatIndex](const std::string& path) {
            return !filesReplacedByExport(QString::fromStdString(path), int(formatIndex)).isEmpty();
        });
    saveSceneAs(QUrl::fromLocalFile(QString::fromStdString(target.path)).toString(),
                static_cast<int>(target.formatIndex));
}

QString FboInSGRenderer::getCurrentSceneId()
{
    return sceneIdText(getRendererStorage().getActiveSceneId());
}

QString FboInSGRenderer::getCurrentScenePath()
{
    return QString::fromStdString(SceneStorage::get().getScenePath(getRendererStorage().getActiveSceneId()));
}

std::uint32_t FboInSGRenderer::getcurrentSceneFilter()
{
    return FileFormatHandler::get().getFormatIndexForFile(getCurrentScenePath().toStdString());
}

QStringList FboInSGRenderer::getFileLoadFormatFilters()
{
    return anyCaseNameFilters(fromUtf8List(FileFormatHandler::get().getLoadFormatFilters()));
}

QStringList FboInSGRenderer::getFileSaveFormatFilters()
{
    return anyCaseNameFilters(fromUtf8List(FileFormatHandler::get().getSaveFormatFilters()));
}

bool FboInSGRenderer::isSceneActive()
{
    return !getRendererStorage().getActiveSceneId().is_nil();
}
