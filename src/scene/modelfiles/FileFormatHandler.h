#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One export choice of the save dialog with the identifiers the writer needs: an FBX SDK writer
// id, or -1 together with an Assimp export format id.
struct ExportFormat {
    std::int32_t writerId = -1;
    std::string assimpId;
    std::string description;
    std::string extension; // without dot
};

// The application's fixed table of model file formats: what the open dialog accepts and what the
// save dialog offers. A row's position is the export format index used everywhere.
class FileFormatHandler {
public:
    static FileFormatHandler& get();

    void collectSupportedImportFormats();
    void collectSupportedExportFormats();

    std::vector<std::string> getLoadFormatFilters() const;
    std::vector<std::string> getSaveFormatFilters() const;
    // -1 and an empty id for an index beyond the table.
    void getIdentifierForFormatIndex(unsigned index, int& writerId, std::string& assimpId) const;
    // The first row whose extension is the name's (case-insensitive); 0 when none fits.
    unsigned getFormatIndexForFile(const std::string& name) const;
    // The first row with this extension (without dot, case-insensitive); none when no row has it.
    std::optional<unsigned> findExportFormatIndex(const std::string& extension) const;
    std::string getExtensionForExportFormatIndex(unsigned index) const;

    const std::set<std::string>& getImportFormats() const { return importFormats; }
    const std::vector<ExportFormat>& getExportFormats() const { return exportFormats; }

private:
    FileFormatHandler();

    std::set<std::string> importFormats;
    std::vector<ExportFormat> exportFormats;
};
