/*
 * Holds the import extensions and the export table, filled once by the constructor, and translates
 * between file names, dialog filters and writer identifiers. A position in the export table links
 * these: the save filters come out in table order, and the index lookups read the same rows.
 */
#include "FileFormatHandler.h"

#include "StringHelper.h"

FileFormatHandler::FileFormatHandler()
{
    collectSupportedImportFormats();
    collectSupportedExportFormats();
}

FileFormatHandler& FileFormatHandler::get()
{
    static FileFormatHandler instance;
    return instance;
}

void FileFormatHandler::collectSupportedImportFormats()
{
    importFormats = {"fbx", "dae", "obj", "gltf", "glb", "ply", "stl"};
}

// Row order matters: lookups by extension return the first match, so "fbx" finds row 0 and "ply"
// finds row 6, while rows 1 and 7 are reached by index only.
void FileFormatHandler::collectSupportedExportFormats()
{
    // Writer ids 0, 1 and 8 are the FBX SDK's binary FBX, ASCII FBX and Collada writers.
    exportFormats = {
        {0, "", "Autodesk FBX (binary)", "fbx"},
        {1, "", "Autodesk FBX (ascii)", "fbx"},
        {8, "", "COLLADA 3D Asset Exchange Schema", "dae"},
        {-1, "gltf2", "GL Transmission Format v2", "gltf"},
        {-1, "glb2", "GL Transmission Format v2 (binary)", "glb"},
        {-1, "obj", "Wavefront OBJ format", "obj"},
        {-1, "ply", "Stanford Polygon Library", "ply"},
        {-1, "plyb", "Stanford Polygon Library (binary)", "ply"},
        {-1, "stl", "Stereolithography", "stl"},
        {-1, "stlb", "Stereolithography (binary)", "stl"},
    };
}

std::vector<std::string> FileFormatHandler::getLoadFormatFilters() const
{
    std::string all = "3d files (";
    for (const std::string& extension : importFormats)
        all += "*." + extension + " ";
    // The set is sorted, so the filter starts "3d files (*.dae *.fbx *.glb".
    all += ")";
    return {all, "All files (*)"};
}

std::vector<std::string> FileFormatHandler::getSaveFormatFilters() const
{
    std::vector<std::string> filters;
    filters.reserve(exportFormats.size());
    for (const ExportFormat& row : exportFormats)
        filters.push_back(row.description + " (*." + row.extension + ")");
    return filters;
}

void FileFormatHandler::getIdentifierForFormatIndex(unsigned index, int& writerId, std::string& assimpId) const
{
    // Both outputs are reset first, so an index beyond the table leaves no stale values from the
    // caller.
    writerId = -1;
    assimpId.clear();
    if (index < exportFormats.size()) {
        writerId = exportFormats[index].writerId;
        assimpId = exportFormats[index].assimpId;
    }
}

unsigned FileFormatHandler::getFormatIndexForFile(const std::string& name) const
{
    const std::size_t dot = name.rfind('.');
    // "chair.v2.OBJ" is cut to "OBJ" and finds row 5. A name without a dot is looked up whole, so
    // "obj" finds that row too.
    return findExportFormatIndex(dot == std::string::npos ? name : name.substr(dot + 1)).value_or(0);
}

std::optional<unsigned> FileFormatHandler::findExportFormatIndex(const std::string& extension) const
{
    const std::string lower = StringHelper::toLowerAscii(extension);
    if (lower.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < exportFormats.size(); ++i)
        if (exportFormats[i].extension == lower)
            return static_cast<unsigned>(i);
    return std::nullopt;
}

std::string FileFormatHandler::getExtensionForExportFormatIndex(unsigned index) const
{
    return index < exportFormats.size() ? exportFormats[index].extension : std::string();
}
