/*
 * Copies the UVs of the shown channel into the object meshes of the active scene and derives seam
 * lines and stretch colours from them. A switch stores the channel, rewrites the Texcoord0 stream
 * of tagged objects that have the channel, sets pan limits and guide grid, then marks both
 * overlays stale. updateChannelOverlays works off the two marks while their overlay is displayed;
 * it reads the UVs back from the meshes, so those streams must be written first. Seams go into a
 * separate line instance that the object links weakly, stretch into the Color stream of the object
 * mesh itself.
 */
#include "ChannelDisplay.h"

#include "Colours.h"
#include "DisplayParams.h"
#include "GeometryQueues.h"

#include <RendererStorage.h>
#include <SafeLog.h>
#include <SceneStorage.h>
#include <UVCameraStore.h>
#include <UVLoader.h>
#include <UVTools.h>

#include <quilm3d/Material.h>
#include <quilm3d/Mesh.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/ShaderCache.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>

namespace gl {

namespace {

constexpr std::uint32_t lastChannel = 7;

// What the last channel switch left to compute, for the overlays that were hidden then.
bool seamsStale = false;
bool stretchStale = false;

template <typename T>
std::vector<T> streamCopy(const quilm3d::Mesh& mesh, quilm3d::DataStream stream)
{
    const auto& bytes = mesh.getDataBuffer(stream);
    // Bytes that do not fill a whole T are dropped: 26 bytes read as vec3 give two values and
    // leave two bytes out.
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// The stream's previous content is replaced. components is the number of floats per vertex, so
// three vertices with two components are 6 floats, or 24 bytes.
void setStream(quilm3d::Mesh& mesh, quilm3d::DataStream stream, const std::vector<float>& values, int components)
{
    mesh.setDataBuffer(stream, values.data(), values.size() * sizeof(float), quilm3d::Type::Float, components);
}

// One (u, v) per vertex of the object mesh, which has one vertex per polygon corner. A channel whose
// index list does not match the vertices, or names a UV it does not have, gives zeros with a log line:
// a count that differs from the drawn corners must never read or write past a stream.
std::vector<float> channelTexcoords(const MeshDataStorage& object, const UVChannelStorage& channel,
                                    std::size_t vertices)
{
    std::vector<float> uvs(vertices * 2, 0.f);
    // A channel without UVs is no error here: zeros, and no log line.
    if (channel.currentUVs.empty())
        return uvs;
    // UVs are stored as three floats, of which the first two are used: 12 floats are 4 UVs, with
    // valid indices 0 to 3.
    const std::size_t numUVs = channel.currentUVs.size() / 3;
    if (channel.currentIndices.size() != vertices) {
        safelog::warn("'{}': the shown UV channel has {} indices for {} corners; shown without UVs.", object.name,
                      channel.currentIndices.size(), vertices);
        return uvs;
    }
    for (std::size_t k = 0; k < vertices; ++k) {
        const std::uint32_t index = channel.currentIndices[k];
        if (index >= numUVs) {
            safelog::warn("'{}': the shown UV channel refers to UV {} of {}; shown without UVs.", object.name, index,
                          numUVs);
            // A fresh zero array, because uvs already holds the corners before the bad index and
            // the object would show half a layout.
            return std::vector<float>(vertices * 2, 0.f);
        }
        // Index 2 reads floats 6 and 7. Widening to size_t first keeps the product from wrapping
        // at 32 bits.
        uvs[2 * k] = channel.currentUVs[3 * std::size_t{index}];
        uvs[2 * k + 1] = channel.currentUVs[3 * std::size_t{index} + 1];
    }
    return uvs;
}

// The result holds its own references, so callers may add instances to the scene while they walk
// it. Seam instances drop out by themselves, as updateSeamOi gives their mesh positions but no
// Texcoord0.
std::vector<std::shared_ptr<quilm3d::ObjectInstance>> texturedInstances(const quilm3d::Scene& scene)
{
    std::vector<std::shared_ptr<quilm3d::ObjectInstance>> result;
    for (const auto& instance : scene.getOIs())
        if (oiHasTexcoord0(instance))
            result.push_back(instance);
    return result;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Refills the seam instance an object already links to; a missing or expired link leads to a new
// one, which is added to the scene.
void updateSeams(quilm3d::Scene& scene)
{
    for (const auto& instance : texturedInstances(scene)) {
        std::shared_ptr<quilm3d::ObjectInstance> seam;
        if (const auto link = instance->getUserData("seam")) {
            // A "seam" entry of another type means the user data was misused, which ends the
            // process instead of drawing from it.
            const auto* weak = std::get_if<std::weak_ptr<quilm3d::ObjectInstance>>(&*link);
            if (!weak) {
                safelog::error("Render instance {} has a 'seam' entry that is no instance link", instance->getName());
                std::abort();
            }
            seam = weak->lock();
        }
        if (seam) {
            updateSeamOi(instance, seam);
            continue;
        }
        seam = createSeamOi(instance, scene);
        // A seam instance without geometry would end every later seam pass: it is not added.
        if (seam->getRenderMesh())
            scene.addObjectInstance(seam);
    }
}

// Two linear ramps that meet at the middle colour: 0.25 lies halfway between minimum and middle,
// 0.75 halfway between middle and maximum. mix does not clamp, so values outside 0..1 extrapolate
// past the end colours.
glm::vec4 stretchColour(float s)
{
    if (s < 0.5f)
        return glm::mix(minStretchColor, midStretchColor, 2.f * s);
    return glm::mix(midStretchColor, maxStretchColor, 2.f * (s - 0.5f));
}

void updateStretch(quilm3d::Scene& scene)
{
    for (const auto& instance : texturedInstances(scene)) {
        // Both pointers are non-null here, since texturedInstances kept just the instances that
        // have a geometry mesh.
        quilm3d::Mesh& mesh = *instance->getRenderMesh()->getGeoMesh();
        const auto positions = streamCopy<glm::vec3>(mesh, quilm3d::DataStream::Position);
        const auto uvs = streamCopy<glm::vec2>(mesh, quilm3d::DataStream::Texcoord0);
        const std::vector<std::uint32_t> indices = mesh.getIndices();
        const std::vector<float> stretch =
            UVTools::calculateStretch(positions.data(), positions.size(), uvs.data(), uvs.size(), indices);
        // Vertices that no triangle reaches keep all four components at zero.
        std::vector<float> colours(positions.size() * 4, 0.f);
        // stretch has one value per triangle, so index entries 3, 4 and 5 take stretch[1]. The
        // loop ends at the shorter of the two lists, and a vertex used by several triangles keeps
        // the colour of the last one.
        for (std::size_t k = 0; k < indices.size() && k / 3 < stretch.size(); ++k) {
            if (indices[k] >= positions.size())
                continue;
            const glm::vec4 colour = stretchColour(stretch[k / 3]);
            for (int c = 0; c < 4; ++c)
                colours[4 * std::size_t{indices[k]} + c] = colour[c];
        }
        setStream(mesh, quilm3d::DataStream::Color, colours, 4);
    }
}

} // namespace

// Positions are required as well, because the seam and stretch steps read both streams together.
// The instance itself must not be null.
bool oiHasTexcoord0(const std::shared_ptr<quilm3d::ObjectInstance>& instance)
{
    const quilm3d::RenderMesh* renderMesh = instance->getRenderMesh();
    const quilm3d::Mesh* mesh = renderMesh ? renderMesh->getGeoMesh() : nullptr;
    return mesh && mesh->hasDataBuffer(quilm3d::DataStream::Position) &&
           mesh->hasDataBuffer(quilm3d::DataStream::Texcoord0);
}

void setActiveUVMap(std::int32_t channel)
{
    // The cast comes before the limit, so a negative channel becomes a huge unsigned number and
    // ends at 7, just as 12 does.
    const std::uint32_t shown = std::min(static_cast<std::uint32_t>(channel), lastChannel);
    RendererStorage& storage = getRendererStorage();
    // Stored before the scene lookup, so the choice is kept even when there is no scene to update.
    storage.setActiveUVMap(shown);
    quilm3d::Scene* scene = storage.findActiveScene();
    if (!scene)
        return;
    const uuids::uuid sceneId = storage.getActiveSceneId();

    auto start = std::chrono::steady_clock::now();
    glm::vec2 panLimits(0.f);
    for (const auto& instance : texturedInstances(*scene)) {
        const auto objectIndex = instance->getObjectIndexTag();
        if (!objectIndex)
            continue;
        MeshDataStorage& object = SceneStorage::get().getMeshStorage(sceneId, *objectIndex);
        // An object with fewer channels keeps the texture coordinates it has and does not count
        // towards the pan limits.
        if (shown >= object.uvChannels.size())
            continue;
        UVChannelStorage& data = object.uvChannels[shown];
        quilm3d::Mesh& mesh = *instance->getRenderMesh()->getGeoMesh();
        const std::size_t vertices = mesh.getDataBuffer(quilm3d::DataStream::Position).size() / sizeof(glm::vec3);
        // Held to the end of this pass of the loop, covering the reads of the UVs, the indices and
        // the tile counts.
        const std::lock_guard lock(data);
        setStream(mesh, quilm3d::DataStream::Texcoord0, channelTexcoords(object, data, vertices), 2);
        // The maximum is taken per axis: objects with tiles (1, 4) and (3, 2) give limits (3, 4).
        panLimits = glm::max(panLimits, glm::vec2(data.tileU, data.tileV));
    }
    uvCameraStore.get(sceneId).setPanLimits(panLimits);
    // The guide grid takes whole tiles, so a limit of 2.3 asks for 3.
    UVLoader::updateUVRootGuides(*scene, static_cast<unsigned>(std::ceil(panLimits.x)),
                                 static_cast<unsigned>(std::ceil(panLimits.y)));
    safelog::trace("setActiveUVMap texcoord0 update took {} sec", secondsSince(start));

    // Marked after the loop, since both overlays are computed from the Texcoord0 streams written
    // there. The call below handles what is visible now; the rest waits for a later frame.
    seamsStale = true;
    stretchStale = true;
    updateChannelOverlays();
}

// A mark is cleared only after its own overlay was computed, so one that is hidden, or has no
// active scene, stays pending.
void updateChannelOverlays()
{
    const std::uint32_t flags = getDisplayParams().flags;
    const bool seams = seamsStale && (flags & displaySeams);
    const bool stretch = stretchStale && (flags & displayStretch);
    if (!seams && !stretch)
        return;
    quilm3d::Scene* scene = getRendererStorage().findActiveScene();
    if (!scene)
        return;
    auto start = std::chrono::steady_clock::now();
    if (seams) {
        updateSeams(*scene);
        seamsStale = false;
        safelog::trace("setActiveUVMap seam recreate took {} sec", secondsSince(start));
        // Restarted so that the stretch time does not include the seam work.
        start = std::chrono::steady_clock::now();
    }
    if (stretch) {
        updateStretch(*scene);
        stretchStale = false;
        safelog::trace("setActiveUVMap stretch coloring took {} sec", secondsSince(start));
    }
}

std::shared_ptr<quilm3d::ObjectInstance> createSeamOi(std::shared_ptr<quilm3d::ObjectInstance> object,
                                                      quilm3d::Scene& scene)
{
    safelog::trace("createSeamOi for oi {}", object->getName());
    auto seam = std::make_shared<quilm3d::ObjectInstance>();
    seam->setName(object->getName() + "_seam");
    seam->setUserData("type", std::uint32_t{3});
    // The seam carries its object's index, which lets it be matched to that object's visibility
    // when the frame's instances are gathered.
    seam->setUserData("objectIndex", requireObjectIndexTag(*object));
    if (!oiHasTexcoord0(object)) {
        safelog::error("createSeamOi for oi {} failed. Source lacks required data.", object->getName());
        return seam;
    }
    auto mesh = std::make_shared<quilm3d::Mesh>();
    scene.addGeoMesh(mesh);
    // Must come before updateSeamOi, which writes into this mesh through the seam's render mesh.
    seam->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(mesh));
    auto material = std::make_shared<quilm3d::Material>();
    seam->setMaterial(material);
    // Weak, so the object does not keep its seam alive; once the seam is gone, updateSeams finds
    // the link expired and makes another.
    object->setUserData("seam", std::weak_ptr<quilm3d::ObjectInstance>(seam));
    updateSeamOi(object, seam);
    seam->setRenderTechnique(quilm3d::RenderTechnique{2});
    quilm3d::ObjectInstance::setParent(seam, object);
    seam->setEnabled(true);
    material->setShader(quilm3d::getShader("line_smooth"));
    // Reaches the shader through renderWireframeGeometryQueue, which applies the material's values
    // before it draws.
    material->setShaderParam("lineWidth", 5.5f);
    return seam;
}

// Both instances need a render mesh, and the object needs positions and UVs. Earlier lines are
// replaced as a whole; without seams the mesh ends up empty.
void updateSeamOi(const std::shared_ptr<quilm3d::ObjectInstance>& object,
                  const std::shared_ptr<quilm3d::ObjectInstance>& seam)
{
    safelog::trace("updateSeamOi {} for oi {}", seam->getName(), object->getName());
    const quilm3d::Mesh& source = *object->getRenderMesh()->getGeoMesh();
    const auto positions = streamCopy<glm::vec3>(source, quilm3d::DataStream::Position);
    const auto uvs = streamCopy<glm::vec2>(source, quilm3d::DataStream::Texcoord0);
    const std::vector<std::uint32_t> indices = source.getIndices();
    std::vector<UVTools::SeamEdge> edges;
    UVTools::getSeams(positions.data(), positions.size(), uvs.data(), uvs.size(), indices, edges);
    std::vector<float> points;
    points.reserve(edges.size() * 6);
    // Edge ends are places in the index list, not vertex numbers: end 4 with indices[4] = 9 takes
    // positions[9]. Both lookups are checked.
    const auto valid = [&](std::uint32_t entry) { return entry < indices.size() && indices[entry] < positions.size(); };
    for (const auto& [first, second] : edges) {
        // One bad end drops the whole edge, because a single leftover point would shift the
        // pairing of the lines after it.
        if (!valid(first) || !valid(second))
            continue;
        for (const std::uint32_t entry : {first, second}) {
            const glm::vec3& p = positions[indices[entry]];
            points.insert(points.end(), {p.x, p.y, p.z});
        }
    }
    // Two edges give 12 floats, 4 points and the indices 0, 1, 2, 3, which GL_LINES draws as the
    // segments 0-1 and 2-3.
    std::vector<std::uint32_t> lineIndices(points.size() / 3);
    std::iota(lineIndices.begin(), lineIndices.end(), 0u);
    quilm3d::Mesh& mesh = *seam->getRenderMesh()->getGeoMesh();
    setStream(mesh, quilm3d::DataStream::Position, points, 3);
    mesh.setIndices(lineIndices);
}

} // namespace gl
