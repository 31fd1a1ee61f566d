/*
 * Turns an Assimp scene into a glTF 2.0 model and writes it as a single binary file, or as JSON
 * with its buffer in a separate file. writeGltf hands the scene to a ModelBuilder, which converts
 * the materials first and then walks the node tree, making meshes as nodes ask for them. Geometry
 * and embedded pictures are appended to one shared buffer, and the parts of the model refer to
 * each other by array index, so an entry must keep its place once it has been added. Node meshes
 * and textures that occur again are looked up in maps instead of being written twice.
 */
#include "GltfWriter.h"

#include "ExportCompanions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <assimp/material.h>
#include <assimp/scene.h>

#include <tiny_gltf.h>

namespace modelworker {

namespace {

// The glTF model being built, with its one buffer.
class ModelBuilder {
public:
    // Scene and path are held by reference and must outlive the builder; writeGltf uses it as a
    // temporary within one expression.
    ModelBuilder(const aiScene& scene, const std::string& outputPath) : scene(scene), outputPath(outputPath)
    {
        model.asset.version = "2.0";
        model.asset.generator = "Quennix";
        // Buffer 0 has to exist before the first addView, which appends to it without checking.
        model.buffers.emplace_back();
    }

    // Can be called once only, since the finished model is moved out of the builder.
    tinygltf::Model build()
    {
        // Materials are added in scene order without gaps, so an Assimp material index is also the
        // glTF one; primitive relies on this.
        for (unsigned i = 0; i < scene.mNumMaterials; ++i)
            model.materials.push_back(material(*scene.mMaterials[i]));
        const int root = node(*scene.mRootNode);
        model.scenes.emplace_back();
        model.scenes[0].nodes.push_back(root);
        model.defaultScene = 0;
        return std::move(model);
    }

private:
    // Appends bytes to the buffer as a view of their own; every element written is 4 bytes wide, so
    // views stay aligned.
    int addView(const void* data, std::size_t bytes, int target)
    {
        std::vector<unsigned char>& buffer = model.buffers[0].data;
        tinygltf::BufferView view;
        view.buffer = 0;
        // The offset is the buffer size before the bytes go in, so this must be read ahead of the
        // insert.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        // A target of 0 means none is given; embedded pictures use that, as they are not vertex or
        // index data.
        view.target = target;
        const auto* first = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), first, first + bytes);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    // Stores a flat list of floats as one attribute in a view of its own. The count is in
    // elements, not floats: 6 values with 3 components make 2 elements.
    int addFloatAccessor(const std::vector<float>& values, int components, int type, bool withBounds)
    {
        tinygltf::Accessor accessor;
        accessor.bufferView = addView(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = values.size() / static_cast<std::size_t>(components);
        accessor.type = type;
        // glTF demands bounds for positions, so primitive asks for them there and leaves them out
        // for the other attributes. An empty list has no first element to start from and gets
        // none.
        if (withBounds && accessor.count > 0) {
            accessor.minValues.assign(values.begin(), values.begin() + components);
            accessor.maxValues = accessor.minValues;
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The remainder picks the component: with 3 components, value 7 is the y of the
                // third element and is compared with bounds entry 1.
                const std::size_t c = i % static_cast<std::size_t>(components);
                accessor.minValues[c] = std::min<double>(accessor.minValues[c], values[i]);
                accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], values[i]);
            }
        }
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    // Indices are always written as 32-bit numbers, whatever the vertex count, which also keeps
    // the buffer length a multiple of 4.
    int addIndexAccessor(const std::vector<std::uint32_t>& indices)
    {
        tinygltf::Accessor accessor;
        accessor.bufferView = addView(indices.data(), indices.size() * sizeof(std::uint32_t),
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.count = indices.size();
        accessor.type = TINYGLTF_TYPE_SCALAR;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    tinygltf::Primitive primitive(const aiMesh& mesh);
    int meshOf(const aiNode& node);
    int node(const aiNode& source);
    tinygltf::Material material(const aiMaterial& source);
    int texture(const aiMaterial& source, aiTextureType type, int& texCoord);

    const aiScene& scene;
    const std::string& outputPath; // the glTF file being written
    tinygltf::Model model;
    std::map<std::vector<unsigned>, int> meshes; // the meshes of a node -> glTF mesh, for instances
    std::map<std::string, int> images;           // texture path -> image
};

// A glTF primitive has a single mode, so for a mesh of mixed faces triangles win over lines and
// lines over points. The corner count lets primitive drop the faces that do not fit the mode.
int primitiveMode(const aiMesh& mesh, unsigned& cornersPerFace)
{
    if (mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) {
        cornersPerFace = 3;
        return TINYGLTF_MODE_TRIANGLES;
    }
    if (mesh.mPrimitiveTypes & aiPrimitiveType_LINE) {
        cornersPerFace = 2;
        return TINYGLTF_MODE_LINE;
    }
    cornersPerFace = 1;
    return TINYGLTF_MODE_POINTS;
}

// One vertex as it is written: position, normal, every UV set (v counted from the top, as glTF has it)
// and every colour set. Vertices that agree in all of them become one.
tinygltf::Primitive ModelBuilder::primitive(const aiMesh& mesh)
{
    unsigned corners = 3;
    tinygltf::Primitive out;
    out.mode = primitiveMode(mesh, corners);
    // An index outside the scene's materials leaves the primitive without one, rather than
    // pointing at an entry that does not exist.
    if (mesh.mMaterialIndex < scene.mNumMaterials)
        out.material = static_cast<int>(mesh.mMaterialIndex);

    std::vector<unsigned> uvSets, colourSets;
    for (unsigned s = 0; s < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++s)
        if (mesh.HasTextureCoords(s))
            uvSets.push_back(s);
    for (unsigned s = 0; s < AI_MAX_NUMBER_OF_COLOR_SETS; ++s)
        if (mesh.HasVertexColors(s))
            colourSets.push_back(s);
    const bool normals = mesh.HasNormals();
    // The floats of one vertex: with normals and one UV set this is 3 + 3 + 2 = 8, so the key is
    // 32 bytes long.
    const std::size_t width = 3 + (normals ? 3 : 0) + 2 * uvSets.size() + 4 * colourSets.size();

    std::vector<float> key(width);
    std::unordered_map<std::string, std::uint32_t> joined;
    // One column per attribute, in the order position, normals, UV sets, colour sets. vertexKey,
    // the take calls and the accessors at the end all depend on this same order.
    std::vector<std::vector<float>> columns(1 + (normals ? 1 : 0) + uvSets.size() + colourSets.size());
    std::vector<std::uint32_t> indices;
    auto vertexKey = [&](unsigned v) {
        std::size_t k = 0;
        for (float f : {mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z})
            key[k++] = f;
        if (normals) {
            aiVector3D n = mesh.mNormals[v];
            const float length = n.Length();
            // A zero or non-finite length is left alone, since dividing by it would spread NaN
            // into the output.
            if (length > 0.0f && std::isfinite(length))
                n /= length; // glTF normals are unit length
            for (float f : {n.x, n.y, n.z})
                key[k++] = f;
        }
        for (unsigned s : uvSets) {
            key[k++] = mesh.mTextureCoords[s][v].x;
            // For example v = 0.25 becomes 0.75.
            key[k++] = 1.0f - mesh.mTextureCoords[s][v].y;
        }
        for (unsigned s : colourSets)
            for (float f : {mesh.mColors[s][v].r, mesh.mColors[s][v].g, mesh.mColors[s][v].b, mesh.mColors[s][v].a})
                key[k++] = f;
    };
    const int widths[4] = {3, 3, 2, 4};
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // The corner count is tested first, so the index check never reads past the end of a
        // shorter face. A face with a vertex number out of range is dropped whole, which keeps the
        // index list in complete groups.
        if (face.mNumIndices != corners ||
            std::any_of(face.mIndices, face.mIndices + corners, [&](unsigned v) { return v >= mesh.mNumVertices; }))
            continue;
        for (unsigned c = 0; c < corners; ++c) {
            vertexKey(face.mIndices[c]);
            // Vertices are compared by their bytes, so only exactly equal values join; 0.0 and
            // -0.0 stay apart.
            const std::string bytes(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(float));
            // The map's size before insertion is the next free vertex number. Two triangles over
            // the corners 0, 1, 2 and 0, 2, 3 with distinct data give the indices 0, 1, 2, 0, 2, 3
            // and four stored vertices.
            const auto [entry, added] = joined.emplace(bytes, static_cast<std::uint32_t>(joined.size()));
            indices.push_back(entry->second);
            if (!added)
                continue;
            // A new vertex is cut from the key into its columns. Doing this only for new vertices
            // keeps row n of each column equal to vertex number n.
            std::size_t k = 0, column = 0;
            auto take = [&](int n) {
                columns[column].insert(columns[column].end(), key.begin() + static_cast<std::ptrdiff_t>(k),
                                       key.begin() + static_cast<std::ptrdiff_t>(k) + n);
                k += static_cast<std::size_t>(n);
                ++column;
            };
            take(widths[0]);
            if (normals)
                take(widths[1]);
            for (std::size_t s = 0; s < uvSets.size(); ++s)
                take(widths[2]);
            for (std::size_t s = 0; s < colourSets.size(); ++s)
                take(widths[3]);
        }
    }

    // Reads the columns back in the order they were filled; an attribute added to the key needs
    // its step here at the same place.
    std::size_t column = 0;
    out.attributes["POSITION"] = addFloatAccessor(columns[column++], 3, TINYGLTF_TYPE_VEC3, true);
    if (normals)
        out.attributes["NORMAL"] = addFloatAccessor(columns[column++], 3, TINYGLTF_TYPE_VEC3, false);
    for (unsigned s : uvSets)
        out.attributes["TEXCOORD_" + std::to_string(s)] = addFloatAccessor(columns[column++], 2, TINYGLTF_TYPE_VEC2, false);
    for (unsigned s : colourSets)
        out.attributes["COLOR_" + std::to_string(s)] = addFloatAccessor(columns[column++], 4, TINYGLTF_TYPE_VEC4, false);
    out.indices = addIndexAccessor(indices);
    return out;
}

// A node's meshes become the primitives of one glTF mesh; nodes with the same meshes share it.
int ModelBuilder::meshOf(const aiNode& node)
{
    // Mesh numbers out of range are left out. The order matters for sharing: nodes listing 1, 2
    // and 2, 1 get separate glTF meshes.
    std::vector<unsigned> sources;
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        if (node.mMeshes[i] < scene.mNumMeshes)
            sources.push_back(node.mMeshes[i]);
    // In tinygltf an index of -1 stands for no reference, so a node without meshes, such as a pure
    // group, is written without one.
    if (sources.empty())
        return -1;
    if (const auto found = meshes.find(sources); found != meshes.end())
        return found->second;
    tinygltf::Mesh mesh;
    mesh.name = scene.mMeshes[sources.front()]->mName.C_Str();
    for (unsigned source : sources)
        mesh.primitives.push_back(primitive(*scene.mMeshes[source]));
    // The index is taken after the push and then remembered under the source list, so the next
    // node with that list reuses the geometry.
    model.meshes.push_back(std::move(mesh));
    const int index = static_cast<int>(model.meshes.size() - 1);
    meshes.emplace(std::move(sources), index);
    return index;
}

int ModelBuilder::node(const aiNode& source)
{
    tinygltf::Node out;
    out.name = source.mName.C_Str();
    out.mesh = meshOf(source);
    if (!source.mTransformation.IsIdentity()) {
        // glTF stores the matrix column by column; Assimp's is row-major.
        out.matrix.resize(16);
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                out.matrix[c * 4 + r] = source.mTransformation[r][c];
    }
    // The node takes its place before its children do, so a parent's number is lower than those of
    // its descendants and the root is 0.
    const int index = static_cast<int>(model.nodes.size());
    model.nodes.push_back(std::move(out));
    std::vector<int> children;
    for (unsigned i = 0; i < source.mNumChildren; ++i)
        children.push_back(node(*source.mChildren[i]));
    // The node is looked up again by index, because the recursive calls add to model.nodes and may
    // move its storage.
    model.nodes[static_cast<std::size_t>(index)].children = std::move(children);
    return index;
}

// Any hint other than the two JPEG ones, an empty one included, is written as PNG.
std::string mimeTypeOf(const aiTexture& texture)
{
    const std::string_view hint = texture.achFormatHint;
    if (hint == "jpg" || hint == "jpeg")
        return "image/jpeg";
    return "image/png";
}

// The texture of `type`, as a glTF texture over an image: the embedded picture in the buffer, or the
// file's path as its URI. -1 when the material has none.
int ModelBuilder::texture(const aiMaterial& source, aiTextureType type, int& texCoord)
{
    aiString path;
    unsigned uvIndex = 0;
    if (source.GetTexture(type, 0, &path, nullptr, &uvIndex) != aiReturn_SUCCESS || path.length == 0)
        return -1;
    // The UV set belongs to this use of the texture, not to the image, so it is set before the
    // lookup and also when the image is already known.
    texCoord = static_cast<int>(uvIndex);
    const std::string key = path.C_Str();
    auto found = images.find(key);
    if (found == images.end()) {
        tinygltf::Image image;
        const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str());
        // In Assimp a height of 0 marks a compressed picture, whose mWidth is then its size in
        // bytes.
        if (embedded && embedded->mHeight == 0 && embedded->pcData && embedded->mWidth > 0) {
            // A compressed picture (png, jpg) kept in the file: its bytes go into the buffer.
            image.bufferView = addView(embedded->pcData, embedded->mWidth, 0);
            // The padding that follows is not part of the view: a picture of 5 bytes keeps
            // byteLength 5 while the buffer grows to 8.
            image.mimeType = mimeTypeOf(*embedded);
            // The next view starts 4-aligned again.
            model.buffers[0].data.resize((model.buffers[0].data.size() + 3) / 4 * 4, 0);
        } else if (embedded) {
            return -1; // an uncompressed embedded picture has no glTF form without an image encoder
        } else {
            image.uri = gltfImageUri(key, outputPath);
        }
        // Each image is added together with exactly one texture, so both arrays have the same
        // numbering and the map can hold the texture's index.
        model.images.push_back(std::move(image));
        tinygltf::Texture texture;
        texture.source = static_cast<int>(model.images.size() - 1);
        model.textures.push_back(texture);
        found = images.emplace(key, static_cast<int>(model.textures.size() - 1)).first;
    }
    return found->second;
}

tinygltf::Material ModelBuilder::material(const aiMaterial& source)
{
    tinygltf::Material out;
    aiString name;
    if (source.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS)
        out.name = name.C_Str();

    // The base colour is preferred and the diffuse colour is read only when it is missing. With
    // neither, the material stays white.
    aiColor4D base(1, 1, 1, 1);
    aiColor3D diffuse(1, 1, 1);
    if (source.Get(AI_MATKEY_BASE_COLOR, base) != aiReturn_SUCCESS && source.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == aiReturn_SUCCESS)
        base = aiColor4D(diffuse.r, diffuse.g, diffuse.b, 1.0f);
    float opacity = 1.0f;
    // Opacity replaces the alpha of the base colour: 0.5 gives alpha 0.5 with blending, while 1 or
    // more changes nothing.
    if (source.Get(AI_MATKEY_OPACITY, opacity) == aiReturn_SUCCESS && opacity < 1.0f) {
        base.a = std::clamp(opacity, 0.0f, 1.0f);
        out.alphaMode = "BLEND";
    }
    out.pbrMetallicRoughness.baseColorFactor = {std::clamp(base.r, 0.0f, 1.0f), std::clamp(base.g, 0.0f, 1.0f),
                                                std::clamp(base.b, 0.0f, 1.0f), std::clamp(base.a, 0.0f, 1.0f)};
    // The starting values hold when the material lacks the key, giving a non-metallic, fully rough
    // surface. They are written explicitly because glTF's own default for metallic is 1.
    float metallic = 0.0f;
    source.Get(AI_MATKEY_METALLIC_FACTOR, metallic);
    out.pbrMetallicRoughness.metallicFactor = std::clamp(metallic, 0.0f, 1.0f);
    float roughness = 1.0f;
    source.Get(AI_MATKEY_ROUGHNESS_FACTOR, roughness);
    out.pbrMetallicRoughness.roughnessFactor = std::clamp(std::isnan(roughness) ? 1.0f : roughness, 0.0f, 1.0f);
    aiColor3D emissive(0, 0, 0);
    if (source.Get(AI_MATKEY_COLOR_EMISSIVE, emissive) == aiReturn_SUCCESS)
        out.emissiveFactor = {std::clamp(emissive.r, 0.0f, 1.0f), std::clamp(emissive.g, 0.0f, 1.0f),
                              std::clamp(emissive.b, 0.0f, 1.0f)};
    int twoSided = 0;
    if (source.Get(AI_MATKEY_TWOSIDED, twoSided) == aiReturn_SUCCESS)
        out.doubleSided = twoSided != 0;

    int texCoord = 0;
    // Same preference as for the colours: the diffuse texture is tried only when no base colour
    // texture could be used.
    int index = texture(source, aiTextureType_BASE_COLOR, texCoord);
    if (index < 0)
        index = texture(source, aiTextureType_DIFFUSE, texCoord);
    out.pbrMetallicRoughness.baseColorTexture.index = index;
    out.pbrMetallicRoughness.baseColorTexture.texCoord = texCoord;
    // Reset for each texture, because a lookup that finds nothing does not touch it and the
    // previous UV set would carry over.
    texCoord = 0;
    out.normalTexture.index = texture(source, aiTextureType_NORMALS, texCoord);
    out.normalTexture.texCoord = texCoord;
    texCoord = 0;
    out.emissiveTexture.index = texture(source, aiTextureType_EMISSIVE, texCoord);
    out.emissiveTexture.texCoord = texCoord;
    return out;
}

// RFC 3986's unreserved characters stay; every other byte of the UTF-8 text is written as %XX.
std::string percentEncoded(const std::string& segment)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned, so that those above 127 give valid table positions and
    // isalnum arguments. A space becomes %20, and the two bytes of "é" become %C3%A9.
    for (unsigned char c : segment) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Absolute on some platform: "/x", "C:/x", "//server/share/x" (after backslashes became slashes).
bool isAbsoluteAnywhere(const std::string& path)
{
    return (!path.empty() && path[0] == '/') ||
           (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

// Image files are never written or changed: an image keeps the URI it was given.
bool keepImageUri(const std::string*, const std::string*, const tinygltf::Image*, bool, std::string*, void*)
{
    return false;
}

} // namespace

// Gives the URI for a texture file without leading out of the glTF's folder. "textures\wood 1.png"
// becomes "textures/wood%201.png", whereas "../shared/a.png" and "C:/art/a.png" are both cut down
// to "a.png".
std::string gltfImageUri(const std::string& texturePath, const std::string& gltfPath)
{
    std::string path = texturePath;
    // Done before the path is parsed, since a backslash is an ordinary character in a file name on
    // POSIX systems.
    std::replace(path.begin(), path.end(), '\\', '/');
    // Normalising first shows where a path really leads: "a/../../b.png" becomes "../b.png" and is
    // then recognised as climbing out.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    std::filesystem::path relative;
    if (!isAbsoluteAnywhere(path)) {
        // Relative in the source: it stays relative when it does not climb out of the folder.
        if (!normal.empty() && *normal.begin() != "..")
            relative = normal;
    } else if (path[0] == '/' && path.rfind("//", 0) != 0) {
        // A path on this machine: relative when it lies in the glTF's folder or below.
        std::error_code ec;
        // Both sides are resolved the same way, so symbolic links do not hide that one lies inside
        // the other; the weak form accepts parts that do not exist. With the glTF at
        // "/m/car.gltf", "/m/tex/a.png" gives "tex/a.png".
        const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(gltfPath, ec).parent_path(), ec);
        const auto image = std::filesystem::weakly_canonical(normal, ec);
        const auto fromFolder = image.lexically_relative(folder);
        if (!ec && !fromFolder.empty() && *fromFolder.begin() != "..")
            relative = fromFolder;
    }
    // Whatever could not be expressed inside the folder falls back to the bare file name.
    if (relative.empty() || relative.filename().empty())
        relative = normal.filename();

    std::string uri;
    for (const auto& segment : relative) {
        if (segment == ".")
            continue;
        if (!uri.empty())
            uri.push_back('/');
        // Encoded segment by segment, so that the slashes between them stay separators.
        uri += percentEncoded(segment.string());
    }
    return uri;
}

bool writeGltf(const aiScene& scene, const std::string& path, bool binary, std::string& error)
{
    // The builder dereferences the root node without checking, so a scene without one has to stop
    // here.
    if (!scene.mRootNode) {
        error = "There is no scene data to write.";
        return false;
    }
    tinygltf::Model model = ModelBuilder(scene, path).build();
    // A scene without geometry or embedded pictures leaves the buffer empty, and glTF does not
    // allow a buffer of length 0.
    if (model.buffers[0].data.empty())
        model.buffers.clear();
    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(keepImageUri, nullptr);
    if (binary) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The flush is part of the test: data still held by the stream could otherwise fail to
        // reach the disk after success was reported.
        if (!out || !writer.WriteGltfSceneToStream(&model, out, false, true) || !out.flush()) {
            error = "The file could not be written: " + path;
            return false;
        }
        return true;
    }
    // The JSON form keeps its bytes in a separate file, named here from the output path; the
    // binary form carries them inside and needs no URI.
    if (!model.buffers.empty())
        model.buffers[0].uri = gltfBufferFileName(path);
    if (!writer.WriteGltfSceneToFile(&model, path, false, false, true, false)) {
        error = "The file could not be written: " + path;
        return false;
    }
    return true;
}

} // namespace modelworker
