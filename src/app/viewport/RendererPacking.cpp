// The item's packing runs, UV channel edits, undo and redo, and the channel list's names.
#include "FboInSGRenderer.h"
#include "PackingJobScene.h"
#include "ViewportLimits.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <ChannelDisplay.h>
#include <DataProcessingScheduler.h>
#include <FileIO.h>
#include <RendererStorage.h>
#include <SafeLog.h>
#include <SceneStorage.h>
#include <Settings.h>
#include <Signaling.h>
#include <UVTools.h>
#include <UVUpdates.h>
#include <Undo.h>
#include <ViewSwitch.h>

namespace {

// The scene of the job this item started last; a start while a job runs is dropped by the scheduler and
// does not change it. GUI thread only.
uuids::uuid jobScene;

const char* const mixedNamesMarker = "#\u25BAmultiple\u25C4#";

std::vector<std::uint32_t> allObjects(const uuids::uuid& scene)
{
    std::vector<std::uint32_t> objects(SceneStorage::get().getNumObjects(scene));
    for (std::uint32_t i = 0; i < objects.size(); ++i)
        objects[i] = i;
    return objects;
}

std::vector<std::uint32_t> processingObjects(const uuids::uuid& scene)
{
    std::uint32_t first = 0;
    return SceneStorage::get().getProcessingObjectIds(scene, first);
}

// The scene and objects a copy or swap works on: nothing while a job runs or without an active scene.
std::optional<std::pair<uuids::uuid, std::vector<std::uint32_t>>> channelEditTarget()
{
    if (DataProcessingScheduler::isRunning())
        return std::nullopt;
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    if (scene.is_nil())
        return std::nullopt;
    return std::pair{scene, processingObjects(scene)};
}

} // namespace

bool isPackingScene(const uuids::uuid& scene)
{
    return DataProcessingScheduler::isRunning() && jobScene == scene;
}

bool FboInSGRenderer::processUV()
{
    return processUV(false, -1, -1);
}

bool FboInSGRenderer::quickPack(int sourceChannel, int targetChannel)
{
    return processUV(true, sourceChannel, targetChannel);
}

bool FboInSGRenderer::processUV(bool quick, int sourceChannel, int targetChannel)
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    if (scene.is_nil()) {
        safelog::debug("Processing skipped, no active scene.");
        return false;
    }
    // The job would index past an object's channels.
    if (quick && (!viewportlimits::isChannel(sourceChannel) || !viewportlimits::isChannel(targetChannel))) {
        safelog::warn("Quick pack from channel {} into channel {} skipped: no such channel", sourceChannel,
                      targetChannel);
        return false;
    }

    std::uint32_t first = 0;
    const std::vector<std::uint32_t> objectIds = SceneStorage::get().getProcessingObjectIds(scene, first);
    SceneSettings settings = Settings::get().accessSceneSettings(scene);
    std::vector<std::uint32_t> targetChannels(objectIds.size(), static_cast<std::uint32_t>(targetChannel));
    if (quick) {
        settings = settings.generateQuickPackDefault(sourceChannel, targetChannel);
    } else {
        for (std::size_t i = 0; i < objectIds.size(); ++i)
            targetChannels[i] = settings.readObjectSettings(objectIds[i]).targetMapChannel;
    }

    QPointer<FboInSGRenderer> item(this);
    DataCallback callback = [scene, objectIds, targetChannels, item](DataCallbackType kind, double progress,
                                                                     const std::string& text) {
        signaling.emitProgressUpdate(scene, static_cast<unsigned>(kind), progress, text);
        if (kind != DataCallbackType::COMPLETE_SUCCESS)
            return;
        dispatchToMainThread([scene, objectIds, targetChannels, item]() {
            if (item)
                item->completePacking(scene, objectIds, targetChannels);
        });
    };

    const bool idle = !DataProcessingScheduler::isRunning();
    DataProcessingScheduler::start(settings, scene, first, objectIds, std::move(callback));
    if (idle)
        jobScene = scene;
    return true;
}

void FboInSGRenderer::completePacking(const uuids::uuid& scene, const std::vector<std::uint32_t>& objectIds,
                                      const std::vector<std::uint32_t>& targetChannels)
{
    // The packed scene may have been left for another while the job ran: its views and icons are
    // rebuilt all the same, but the view and channel on display belong to the scene that is shown.
    refreshChannels(scene, objectIds, targetChannels, {});
    requestSynchronize();
    if (scene != getRendererStorage().getActiveSceneId())
        return;
    // A scene without objects has no first target channel: the list keeps its channel.
    if (!targetChannels.empty())
        signaling.emitRequestMapChannelChange(static_cast<int>(targetChannels.front()));
    gl::toggleViewModeToUV(false);
    signaling.emitViewmodeChanged(false);
}

void FboInSGRenderer::stopProcessingUV()
{
    DataProcessingScheduler::stop();
}

void FboInSGRenderer::refreshChannels(const uuids::uuid& scene, const std::vector<std::uint32_t>& objects,
                                      const std::vector<std::uint32_t>& channels,
                                      const std::vector<std::uint32_t>& shownIfActive)
{
    gl::requestUVUpdate(scene, objects, channels);
    for (std::uint32_t channel : channels)
        pendingUVIconChannels.push_back({scene, channel});
    // The 3D view's texture coordinates, seams and stretch are those of the scene on display; another
    // scene's are rebuilt when it is shown again (the switch shows a channel anew).
    if (scene != getRendererStorage().getActiveSceneId())
        return;
    const std::uint32_t shown = getRendererStorage().getActiveUVMap();
    if (std::find(shownIfActive.begin(), shownIfActive.end(), shown) != shownIfActive.end())
        runWithGLContext([shown]() { gl::setActiveUVMap(static_cast<std::int32_t>(shown)); });
}

bool FboInSGRenderer::copyUV(int sourceChannel, int targetChannel)
{
    const auto edit = channelEditTarget();
    if (!edit)
        return false;
    const auto& [scene, objectIds] = *edit;
    const std::uint32_t source = viewportlimits::clampChannel(sourceChannel);
    const std::uint32_t target = viewportlimits::clampChannel(targetChannel);

    std::vector<Undo::ChannelPair> pairs;
    for (std::uint32_t object : objectIds)
        pairs.emplace_back(object, target);
    Undo::get().addUndoStep(scene, pairs,
                            "Copy UV from channel " + std::to_string(source) + " to " + std::to_string(target));
    const bool ok = UVTools::copyUV(scene, source, target, objectIds);
    if (ok)
        refreshChannels(scene, objectIds, {target}, {static_cast<std::uint32_t>(targetChannel)});
    update();
    return ok;
}

bool FboInSGRenderer::swapUV(int sourceChannel, int targetChannel)
{
    const auto edit = channelEditTarget();
    if (!edit)
        return false;
    const auto& [scene, objectIds] = *edit;
    const std::uint32_t a = viewportlimits::clampChannel(sourceChannel);
    const std::uint32_t b = viewportlimits::clampChannel(targetChannel);

    std::vector<Undo::ChannelPair> pairs;
    for (std::uint32_t object : objectIds) {
        pairs.emplace_back(object, a);
        pairs.emplace_back(object, b);
    }
    Undo::get().addUndoStep(scene, pairs, "Swap UV channels " + std::to_string(a) + " and " + std::to_string(b));
    const bool ok = UVTools::swapUV(scene, a, b, objectIds);
    if (ok)
        refreshChannels(scene, objectIds, {a, b},
                        {static_cast<std::uint32_t>(sourceChannel), static_cast<std::uint32_t>(targetChannel)});
    update();
    return ok;
}

void FboInSGRenderer::removeUVMap(int channel)
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    // Only the eight channels of an object exist; the QML passes nothing else.
    if (scene.is_nil() || !viewportlimits::isChannel(channel))
        return;
    const auto removed = static_cast<std::uint32_t>(channel);
    const std::vector<std::uint32_t> objects = allObjects(scene);

    std::vector<Undo::ChannelPair> pairs;
    for (std::uint32_t object : objects)
        pairs.emplace_back(object, removed);
    Undo::get().addUndoStep(scene, pairs, "Remove map channel " + std::to_string(removed));
    SceneStorage::get().discardUVChannel(scene, removed);
    refreshChannels(scene, objects, {removed}, {removed});
    update();
}

bool FboInSGRenderer::applyHistoryStep(bool redo)
{
    const char* const kind = redo ? "REDO" : "UNDO";
    if (DataProcessingScheduler::isRunning()) {
        signaling.emitUserNotification(0, std::string("Cannot ") + kind + " while new uv maps are being calculated");
        return false;
    }
    std::vector<std::uint32_t> objects;
    std::vector<std::uint32_t> channels;
    // The history holds the steps of every scene: the message names the scene of a step made elsewhere.
    const uuids::uuid shown = getRendererStorage().getActiveSceneId();
    const std::optional<uuids::uuid> scene = redo ? Undo::get().performRedoStep(objects, channels, shown)
                                                  : Undo::get().performUndoStep(objects, channels, shown);
    if (!scene) {
        signaling.emitUserNotification(0, std::string("No stored operations to ") + kind + " exist");
        return false;
    }
    if (objects.empty() || channels.empty())
        return true;
    refreshChannels(*scene, objects, channels, channels);
    update();
    return true;
}

bool FboInSGRenderer::doUndo()
{
    return applyHistoryStep(false);
}

bool FboInSGRenderer::doRedo()
{
    return applyHistoryStep(true);
}

void FboInSGRenderer::switchUVMap(int channel)
{
    runWithGLContext([channel]() { gl::setActiveUVMap(channel); });
    update();
}

int FboInSGRenderer::getNumUVChannels()
{
    return static_cast<int>(FileIO::numMapChannels());
}

QString FboInSGRenderer::getUVNames()
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    const std::vector<std::uint32_t> objectIds =
        scene.is_nil() ? std::vector<std::uint32_t>{} : processingObjects(scene);
    // Without objects (no scene, or the last one unloaded) there is no name to show, and a typed one would
    // go nowhere.
    const bool editable = !objectIds.empty();
    QJsonObject names;
    for (std::uint32_t channel = 0; channel < FileIO::numMapChannels(); ++channel) {
        std::string name = editable ? mixedNamesMarker : "";
        for (std::uint32_t object : objectIds) {
            const std::string& objectName = SceneStorage::get().getMeshStorage(scene, object).uvChannels[channel].name;
            if (name == mixedNamesMarker) {
                name = objectName;
            } else if (objectName != name) {
                name = mixedNamesMarker;
                break;
            }
        }
        names.insert(QString("c%1").arg(channel), QString::fromStdString(name));
    }
    names.insert("editable", editable);
    return QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact));
}

void FboInSGRenderer::updateUVName(int channel, const QString& newName)
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    if (scene.is_nil() || !viewportlimits::isChannel(channel))
        return;
    const std::string name = newName.toStdString();
    for (std::uint32_t object : processingObjects(scene)) {
        UVChannelStorage& storage =
            SceneStorage::get().getMeshStorage(scene, object).uvChannels[static_cast<std::size_t>(channel)];
        // A packing job may write the channel's flags meanwhile.
        const std::lock_guard lock(storage);
        if (storage.name != name) {
            storage.name = name;
            storage.modified = true;
        }
    }
}

void FboInSGRenderer::requestSynchronize()
{
    update();
}
