#pragma once

#include <cstdint>

// Which of the two views (0 the 3D view, 1 the UV view) is in front, and the fade between them:
// blendFactor 0 shows the 3D view fully in front, 1 the UV view. The frame advances the fade once per
// frame with `update`.
class ViewmodeHandler {
public:
    // Advances the fade by dt seconds; true when the blend factor moved.
    bool update(float dt);
    // Switches to the other view with a fade (a toggle during a fade reverses it from where it stands);
    // returns the new view mode.
    std::uint32_t toggleView();
    void enableUVView(bool immediate);
    void enable3DView(bool immediate);

    std::uint32_t getActiveViewMode() const { return activeViewMode; }
    bool is3DActive() const { return activeViewMode == 0; }
    bool is3DInForeground() const { return blendFactor < 1.f; }
    float getBlendFactor() const { return blendFactor; }
    float get3DOpacity() const;
    float getUVOpacity() const;

private:
    std::uint32_t activeViewMode = 0;
    float blendFactor = 0.f;
    float blendTarget = 0.f;
    float opacity3DBackground = 0.1f;
    float opacity3DForeground = 1.f;
    float opacityUVBackground = 0.1f;
    float opacityUVForeground = 1.f;
    float blendDuration = 0.25f; // seconds of a full fade
};

namespace gl {

// The drawing module's one view-mode state, alive for the whole process; starts with the 3D view in front.
extern ViewmodeHandler viewmodeHandler;

} // namespace gl
