#pragma once

// Why an export could not write its files, read from the place itself, in words for the user.

#include <string>
#include <vector>

// Looks at the folder of the first file, then at each file (the model file first, then the files the
// export writes beside it, all in that folder): a folder that is missing, is a file or cannot be
// written, or a file that cannot be replaced. The reason names the folder or the file; empty when
// nothing there stands in the way.
std::string unwritableReason(const std::vector<std::string>& files);
