#pragma once

#include <string>

// The error text of one object: a fixed lead-in, the object's name, a separator and the reason.
std::string objectErrorText(const std::string& name, const std::string& reason);
