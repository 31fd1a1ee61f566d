#include <Signaling.h>

#include "ExportChannelWarnings.h"
#include "ExportCompanions.h"
#include "ExportTarget.h"
#include "FileIO.h"
#include "FileStreamAssimp.h"
#include "ModelExport.h"
#include <SafeLog.h>
#include "SceneStorage.h"
#include "UVWriteBack.h"

namespace modelexport {

namespace {

using fbxsdk::FbxExporter;
using fbxsdk::FbxIOSettings;
using fbxsdk::FbxObject;
using fbxsdk::FbxScene;

// Objects made for one export, destroyed on every way out.
struct ExportObjects {
    FbxIOSettings* settings = nullptr;
    FbxExporter* exporter = nullptr;
    FbxObject* copy = nullptr;

    ~ExportObjects()
    {
        if (copy)
            copy->Destroy(true);
        if (exporter)
            exporter->Destroy();
        if (settings)
            settings->Destroy();
    }
};

constexpr int kUserWarning = 3;

// A write that failed. When the place, looked at now, has something in the way, that is the reason the
// user reads, in plain words: the writers' own words for it name their internals (Assimp's "could not
// open output .obj file"). Any other failure keeps the writer's reason; its words go to the log.
bool failedWrite(const std::string& path, const std::string& assimpFormat, const std::string& writerReason,
                 std::string& error)
{
    safelog::error("Writing {} failed: {}", path, writerReason);
    std::vector<std::string> files{path};
    for (std::string& companion : exportCompanionFiles(path, assimpFormat))
        files.push_back(std::move(companion));
    std::string reason = unwritableReason(files);
    error = reason.empty() ? writerReason : std::move(reason);
    return false;
}

bool writeWithAssimp(FbxExporter& exporter, FbxScene& scene, FileStreamAssimp& stream, const uuids::uuid& id,
                     const std::string& assimpFormat, std::string& error)
{
    if (!exporter.Export(&scene)) {
        error = exporter.GetStatus().GetErrorString();
        return false;
    }
    if (!stream.writeBufferToAssimp()) {
        error = stream.getErrorString();
        return false;
    }
    for (const std::string& warning :
         {describeLostUVChannels(assimpFormat, id), describeRenumberedUVChannels(assimpFormat, id)}) {
        if (warning.empty())
            continue;
        safelog::warn("{}", warning);
        signaling.emitUserNotification(kUserWarning, warning);
    }
    return true;
}

// Our FBX writer works on a copy, so nothing it prepares for writing stays in the held scene.
bool writeWithFbxLayer(FbxExporter& exporter, FbxScene& scene, ExportObjects& objects, std::string& error)
{
    objects.copy = scene.Clone(FbxObject::eDeepClone, &scene, nullptr);
    auto* copy = fbxsdk::FbxCast<FbxScene>(objects.copy);
    if (!copy) {
        error = "Cannot save to file, scene preparation for export failed.";
        return false;
    }
    if (!exporter.Export(copy)) {
        error = exporter.GetStatus().GetErrorString();
        return false;
    }
    return true;
}

} // namespace

bool writeScene(fbxsdk::FbxManager& manager, FbxScene& scene, const std::vector<fbxsdk::FbxNode*>& objectNodes,
                const uuids::uuid& id, const std::string& path, int writerId, const std::string& assimpId,
                std::string& error)
{
    const std::string assimpFormat = writerId == kColladaWriterId ? "collada" : writerId == -1 ? assimpId : "";
    const bool viaAssimp = writerId == -1 || writerId == kColladaWriterId;
    if (viaAssimp && assimpFormat.empty()) {
        // An empty id would make a read stream, which would import the target instead.
        error = "Unspecified export format, cannot write file.";
        return false;
    }
    ExportObjects objects;
    objects.settings = FbxIOSettings::Create(&manager, "IOSRoot");
    objects.settings->SetBoolProp("Export|AdvOptGrp|FileFormat|Obj|Triangulate", false);
    objects.exporter = FbxExporter::Create(&manager, "");
    FileStreamAssimp stream(path, SceneStorage::get().getMetadata(id), assimpFormat);

    bool initialised = false;
    if (viaAssimp) {
        safelog::info("Using assimp to write file.");
        initialised = objects.exporter->Initialize(&stream, nullptr, 0, objects.settings);
    } else {
        safelog::info("Using fbxsdk to write file.");
        initialised = objects.exporter->Initialize(path.c_str(), writerId, objects.settings);
    }
    if (!initialised)
        return failedWrite(path, assimpFormat, objects.exporter->GetStatus().GetErrorString(), error);
    if (!updateChanges(scene, objectNodes, id, error))
        return false;
    std::string reason;
    const bool written = viaAssimp ? writeWithAssimp(*objects.exporter, scene, stream, id, assimpFormat, reason)
                                   : writeWithFbxLayer(*objects.exporter, scene, objects, reason);
    return written || failedWrite(path, assimpFormat, reason, error);
}

} // namespace modelexport

bool FileIO::saveFile(const std::string& path, const uuids::uuid& id, int writerId, const std::string& assimpId,
    std::string& error)
{
    // The manager lock first, as import takes them: a held scene is destroyed only under it, so the one
    // found here lives until the export is done.
    std::lock_guard lock(managerMutex);
    HeldScene held;
    {
        std::lock_guard table(tableMutex);
        const auto found = heldScenes.find(id);
        if (found == heldScenes.end()) {
            error = "Cannot save to file, scene not found.";
            return false;
        }
        held = found->second;
    }
    if (!manager || !held.scene) {
        error = "Cannot save to file, scene not identified correctly.";
        return false;
    }
    return modelexport::writeScene(*manager, *held.scene, held.objectNodes, id, path, writerId, assimpId, error);
}
