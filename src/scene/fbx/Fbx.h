#pragma once

// The whole object layer over our own FBX document: manager, IO settings and plug-in registry, importer
// and exporter, stream, scene, node, mesh, UV elements and matrices.

#include "FbxImporter.h"
#include "FbxLayerElement.h"
#include "FbxManager.h"
#include "FbxMath.h"
#include "FbxMesh.h"
#include "FbxNode.h"
#include "FbxObject.h"
#include "FbxScene.h"
#include "FbxStream.h"
