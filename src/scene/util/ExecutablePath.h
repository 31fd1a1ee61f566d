#pragma once

#include <string>

// Resolves a path against the executable's folder; absolute paths come back unchanged.
// "./assets/x" becomes "<exe dir>//assets/x" (the leading point dropped), which file systems read
// as one slash. Needs a QCoreApplication for the executable's folder.
std::string getPath(const std::string& path);
