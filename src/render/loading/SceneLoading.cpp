/*
 * Moves scenes into and out of the renderer's storage. loadScene fills a new scene from the
 * document, measures and rescales it, derives the cameras and hands ownership to the storage last.
 * unloadScene removes the UV camera and the scene under the same id.
 */
#include "SceneLoading.h"

#include <FileIO.h>
#include <RendererStorage.h>
#include <Signaling.h>
#include <UVCameraStore.h>

#include <quilm3d/ObjectInstance.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gl {

namespace {

constexpr float sinHalfFov = 0.34202012f; // sin 20 degrees: half the default field of view
constexpr float defaultFovDegrees = 40.f;

bool isFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool loadScene(const uuids::uuid& id, std::string name)
{
    auto scene = std::make_unique<quilm3d::Scene>(id);
    scene->setName(std::move(name));
    FileIO::get().convertSceneForRenderer(id, *scene);
    uvCameraStore.store(UVCamera(), id);

    quilm3d::BoundingSphere sphere = scene->calculateBoundingSphereByObjectAABB();
    // The order counts: the sphere is rescaled before it is stored, and stored before initCamera,
    // which reads it back by id.
    rescaleRenderScene(*scene, sphere);
    rendererStorage.storeSceneBoundingSphere(sphere, id);
    rendererStorage.storeCamera(initCamera(id), id);
    rendererStorage.storeScene(id, std::move(scene));
    return true;
}

void unloadScene(const uuids::uuid& id)
{
    uvCameraStore.erase(id);
    if (!rendererStorage.unloadScene(id))
        signaling.emitRequestShowBackdrop(true);
}

void rescaleRenderScene(quilm3d::Scene& scene, quilm3d::BoundingSphere& sphere)
{
    const float target = rendererStorage.getSceneRadius();
    const float s = target / sphere.radius;
    // The negated comparison also catches a NaN radius, which "<= 0" would let through. The finite
    // test on s covers a radius so small that the division overflows.
    if (!(sphere.radius > 0.f) || !std::isfinite(s) || !std::isfinite(sphere.radius)) {
        // Nothing to frame, or all of it in one point: scale 1 and a sphere of the usual size.
        if (!isFinite(sphere.center))
            sphere.center = glm::vec3(0.f);
        sphere.radius = target;
        return;
    }
    // Scaling is about the origin, so the centre moves too: radius 4 with target 2 gives s = 0.5,
    // and a centre at x = 8 goes to 4.
    sphere.center *= s;
    sphere.radius *= s;
    if (const auto root = scene.findOiByName("geometryRoot"))
        root->setLocalScale(root->getLocalPRS().scale * s);
}

GeoCamera initCamera(const uuids::uuid& id)
{
    const quilm3d::BoundingSphere& sphere = rendererStorage.getSceneBoundingSphere(id);
    GeoCamera camera;
    camera.setUp({0.f, 1.f, 0.f});
    camera.setCenter(sphere.center);
    // At this distance the edge of the view cone touches the sphere: radius 1 puts the eye about
    // 2.92 away.
    camera.setRadius(sphere.radius / sinHalfFov);
    camera.setFov(defaultFovDegrees);
    camera.setFarZ(std::max(sphere.radius * 20.f, 100.f));
    return camera;
}

} // namespace gl
