/*
 * Produces the model files that tests read back, along with a scratch folder to hold them.
 * makeScene joins the results of makeMesh and makeMaterial under a small node tree, and
 * writeFixture passes that scene to writeScene for export. Everything in the scene is allocated
 * with new because the aiScene destructor releases it, so the caller of makeScene owns the whole
 * tree through one pointer. colladaText takes the other route and returns plain text that
 * writeText can store.
 */
#include "ModelFixtures.h"

#include <fstream>
#include <memory>
#include <random>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>

namespace modelfixture {

TempDir::TempDir()
{
    std::random_device random;
    // The random suffix keeps test processes that run side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("quennix-modelfiles-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
}

TempDir::~TempDir()
{
    // With an error code, remove_all reports a failure instead of throwing, which would end the
    // program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

namespace {

aiMesh* makeMesh()
{
    // A quad and a triangle that shares its edge x = 2; seven corners, none shared. At the shared
    // positions the normal and UV set 0 agree while UV set 1 differs (a seam only there).
    const aiVector3D points[7] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    const aiVector3D uv0[7] = {{0.1f, 0.1f, 0}, {0.4f, 0.1f, 0}, {0.4f, 0.3f, 0}, {0.1f, 0.3f, 0},
                               {0.4f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.4f, 0.3f, 0}};
    // Corners 1 and 4 both lie at (2, 0, 0): uv0 gives (0.4, 0.1) to both, while uv1 gives (0.3,
    // 0.6) and (0.7, 0.6). Corners 2 and 6 at (2, 1, 0) follow the same pattern.
    const aiVector3D uv1[7] = {{0.1f, 0.6f, 0}, {0.3f, 0.6f, 0}, {0.3f, 0.9f, 0}, {0.1f, 0.9f, 0},
                               {0.7f, 0.6f, 0}, {0.9f, 0.6f, 0}, {0.7f, 0.9f, 0}};
    auto* mesh = new aiMesh;
    mesh->mName = "PanelMesh";
    // The flags have to name the kinds of faces present: the quad counts as a polygon, the other
    // face as a triangle.
    mesh->mPrimitiveTypes = aiPrimitiveType_POLYGON | aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 7;
    mesh->mVertices = new aiVector3D[7];
    mesh->mNormals = new aiVector3D[7];
    mesh->mTextureCoords[0] = new aiVector3D[7];
    mesh->mTextureCoords[1] = new aiVector3D[7];
    // Two components mark the sets as plain UVs, so the third coordinate carries nothing.
    mesh->mNumUVComponents[0] = mesh->mNumUVComponents[1] = 2;
    for (unsigned i = 0; i < 7; ++i) {
        mesh->mVertices[i] = points[i];
        mesh->mNormals[i] = aiVector3D(0, 0, 1);
        mesh->mTextureCoords[0][i] = uv0[i];
        mesh->mTextureCoords[1][i] = uv1[i];
    }
    mesh->mNumFaces = 2;
    mesh->mFaces = new aiFace[2];
    mesh->mFaces[0].mNumIndices = 4;
    mesh->mFaces[0].mIndices = new unsigned[4]{0, 1, 2, 3};
    mesh->mFaces[1].mNumIndices = 3;
    mesh->mFaces[1].mIndices = new unsigned[3]{4, 5, 6};
    mesh->mMaterialIndex = 0;
    return mesh;
}

aiMaterial* makeMaterial()
{
    auto* material = new aiMaterial;
    const aiString name("Paint");
    // AddProperty copies the value, so the locals here may go out of scope.
    material->AddProperty(&name, AI_MATKEY_NAME);
    const float opacity = 0.25f;
    const float shininess = 250.0f;
    material->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
    material->AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    const aiColor3D diffuse(0.8f, 0.2f, 0.1f);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    return material;
}

} // namespace

aiScene* makeScene()
{
    auto* scene = new aiScene;
    scene->mRootNode = new aiNode("Root");
    auto* panel = new aiNode("Panel");
    aiMatrix4x4::Translation(aiVector3D(1, 2, 3), panel->mTransformation);
    panel->mNumMeshes = 1;
    // An index into the scene's mMeshes, not a mesh of its own.
    panel->mMeshes = new unsigned[1]{0};
    // Also sets the parent of panel and makes the root its owner.
    scene->mRootNode->addChildren(1, &panel);
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{makeMesh()};
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{makeMaterial()};
    return scene;
}

bool writeScene(const aiScene& scene, const std::string& formatId, const std::string& path, std::string& error)
{
    Assimp::Exporter exporter;
    // The 0 requests no extra post-processing, so the quad is not triangulated on our account.
    if (exporter.Export(&scene, formatId, path, 0) == AI_SUCCESS)
        return true;
    error = exporter.GetErrorString();
    return false;
}

bool writeFixture(const std::string& formatId, const std::string& path, std::string& error)
{
    const std::unique_ptr<aiScene> scene(makeScene());
    return writeScene(*scene, formatId, path, error);
}

// One index picks both position and UV, as the two inputs share offset 0; valid indices are 0 to
// 3. std::to_string writes six decimals, so 0.0254 becomes 0.025400 and finer digits of the unit
// are lost.
std::string colladaText(double metresPerUnit, const std::string& upAxis, const std::string& indices)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="unit" meter=")" + std::to_string(metresPerUnit) + R"("/><up_axis>)" + upAxis + R"(</up_axis></asset>
  <library_geometries>
    <geometry id="quad" name="quad"><mesh>
      <source id="pos"><float_array id="pos-array" count="12">0 0 0 4 0 0 4 2 0 0 2 0</float_array>
        <technique_common><accessor source="#pos-array" count="4" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <source id="uv"><float_array id="uv-array" count="8">0 0 1 0 1 0.5 0 0.5</float_array>
        <technique_common><accessor source="#uv-array" count="4" stride="2">
          <param name="S" type="float"/><param name="T" type="float"/>
        </accessor></technique_common></source>
      <vertices id="verts"><input semantic="POSITION" source="#pos"/></vertices>
      <polylist count="1">
        <input semantic="VERTEX" source="#verts" offset="0"/>
        <input semantic="TEXCOORD" source="#uv" offset="0" set="0"/>
        <vcount>4</vcount><p>)" + indices + R"(</p>
      </polylist>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes><visual_scene id="scene">
    <node id="Quad" name="Quad"><instance_geometry url="#quad"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps line feeds as they are on Windows, so the file holds exactly the bytes of
    // the text.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace modelfixture
