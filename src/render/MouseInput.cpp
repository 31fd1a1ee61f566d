#include "MouseInput.h"

#include <array>

namespace {

// Index = value of the option "navigationPreset"; the preferences list them in this order.
constexpr std::array<const char*, 4> presetNames = {"Blender", "Maya", "3ds Max", "Lightwave"};

} // namespace

MouseInput& MouseInput::get()
{
    static MouseInput instance;
    return instance;
}

int MouseInput::getNumNavPresets() const
{
    return static_cast<int>(presetNames.size());
}

std::vector<std::string> MouseInput::getNavPresets() const
{
    return {presetNames.begin(), presetNames.end()};
}
