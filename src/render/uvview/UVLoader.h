#pragma once

#include <Uuid.h>

#include <memory>
#include <string>

namespace quilm3d {
class Mesh;
class Scene;
} // namespace quilm3d

// Builds the UV view's line meshes from the document's UV channels and the tile guide grid, and hangs
// them into a render scene under "uvRoot" and "uvGuide" (made by the render-scene conversion).
// Everything but createUVMesh and createGuideMesh makes GPU objects and needs a current context.
namespace UVLoader {

// Builds the channel's line mesh. A nil id makes a new UV view instance under "uvRoot" (user data
// "type" 4, "objectIndex", "uvIndex"); any other id names an existing one, which keeps its name.
void addUV(quilm3d::Scene* scene, unsigned int objectIndex, unsigned int uvIndex, uuids::uuid instanceId);

// Lines of one channel: a vertex (u, v, 0) per UV and, per polygon, a pair per edge including the
// closing one. Empty when the object or channel is missing or holds no data; `name` is set whenever both
// exist. Reads the channel under its lock. Polygons with a UV index past the UV list are dropped, and a
// per-corner index list shorter than the corners drops the whole mesh, each with a log line.
std::shared_ptr<quilm3d::Mesh> createUVMesh(const uuids::uuid& sceneId, unsigned int objectIndex,
    unsigned int uvIndex, std::string& name);

void removeUV(quilm3d::Scene* scene, const uuids::uuid& instanceId);

// Gives "uvGuide" a new grid of nu x nv tiles; nothing when the scene has no "uvGuide".
void updateUVRootGuides(quilm3d::Scene& scene, unsigned int nu, unsigned int nv);
// The grid's lines: the verticals x = 0..nu, then the horizontals y = 0..nv, as consecutive pairs.
std::shared_ptr<quilm3d::Mesh> createGuideMesh(unsigned int nu, unsigned int nv);

// The channel name if set; else object name + "_" + number; else "UV_" + number.
std::string getMapName(const std::string& objectName, const std::string& channelName, unsigned int channel);

} // namespace UVLoader
