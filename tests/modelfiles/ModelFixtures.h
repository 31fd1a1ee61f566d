#pragma once

// Small model files written by the tests: a scene built in code and written by Assimp in any of its
// formats, a Collada text with a chosen unit and up axis, and a scratch folder.

#include <filesystem>
#include <string>

#include <assimp/scene.h>

namespace modelfixture {

// A scratch folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::filesystem::path file(const std::string& name) const { return dir / name; }

private:
    std::filesystem::path dir;
};

// One node "Panel" moved by (1, 2, 3), whose mesh has a quad and a triangle meeting at the edge x = 2,
// normals and two UV sets: at the shared positions, normal and UV set 0 agree and UV set 1 differs.
// One material with opacity 0.25 and shininess 250.
aiScene* makeScene();

// Writes `scene` with Assimp; false with the exporter's message in `error`.
bool writeScene(const aiScene& scene, const std::string& formatId, const std::string& path, std::string& error);
// Writes the scene of makeScene, as writeScene does.
bool writeFixture(const std::string& formatId, const std::string& path, std::string& error);

// A Collada file with one quad in a node, in the given unit (metres per unit) and up axis ("Y_UP",
// "Z_UP"). `indices` replaces the quad's index list (to damage it).
std::string colladaText(double metresPerUnit, const std::string& upAxis, const std::string& indices = "0 1 2 3");

void writeText(const std::filesystem::path& path, const std::string& text);

} // namespace modelfixture
