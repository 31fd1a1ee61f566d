#pragma once

#include <functional>
#include <string>

// Where a quick export writes: next to the scene's source file, under the first name that no file has.
struct QuickExportTarget {
    std::string path;     // absolute, UTF-8
    unsigned formatIndex; // export format row
};

// `choice` is the "quickSaveFormat" preference: 0 keeps the source file's format (`sourceFormatIndex`)
// and name, k > 0 uses export row k-1 with that row's extension (`extensionOfRow` gives it; an empty one
// falls back to the source format). A name that exists has its last digit run counted up until it
// names no file (`exists`); the counted-up name keeps the chosen extension.
QuickExportTarget quickExportTarget(const std::string& sourcePath, int choice, unsigned sourceFormatIndex,
                                    const std::function<std::string(unsigned)>& extensionOfRow,
                                    const std::function<bool(const std::string&)>& exists);
