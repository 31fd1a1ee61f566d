#pragma once

#include <string>
#include <vector>

// The mouse intake of the viewport. For now it knows the navigation presets by name, in the order the
// option "navigationPreset" indexes them.
class MouseInput {
public:
    static MouseInput& get();

    int getNumNavPresets() const;
    std::vector<std::string> getNavPresets() const;

private:
    MouseInput() = default;
};
