#pragma once

#include <MeshDataStorage.h>

#include <memory>

namespace quilm3d {
class Mesh;
}

// The wireframe lines of one object: two vertices per polygon edge (an edge shared by two polygons is
// drawn by both), indices as consecutive pairs. Polygons that reach past the corner list or refer to a
// missing position are left out, with a log line.
std::shared_ptr<quilm3d::Mesh> buildWireframeMesh(const MeshDataStorage& object);
