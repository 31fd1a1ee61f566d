#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a mouse gesture means for a view.
enum class MouseAction : int { None = 0, Pan = 1, Rotate = 2, Zoom = 3, Select = 4 };

// The view a query is for; None is the object pick.
enum class MouseContext : int { None = 0, View3D = 1, ViewUV = 2 };

// The mouse intake of the viewport. The viewport item forwards presses, releases, moves and wheel steps
// (button codes: 0 left, 1 right, 2 middle, 3 two-finger touch; positions in device pixels, y down);
// once per frame the drawing module asks what they mean for a view, through the navigation preset that
// the option "navigationPreset" selects, and ends the frame with endFrame.
//
// Every action comes with a start key and a delta. A drag's key is its press position and its delta
// the drag vector. All wheel steps between two frames add up to one zoom with a key of its own, so a
// frame never loses a step and two steps never share a key. GUI thread only.
class MouseInput {
public:
    using ActionFunction = MouseAction (MouseInput::*)();
    struct Preset {
        const char* name;
        ActionFunction identify;
    };

    // The application's instance; tests may make their own.
    static MouseInput& get();
    MouseInput() = default;

    void mousePressedEvent(int button, int x, int y, int modifiers);
    void mouseReleasedEvent(int button, int modifiers);
    void mouseMovedEvent(int x, int y);
    void mouseWheelEvent(int x, int y);
    // After a double click: nothing held, clicked or dragged.
    void mouseResetEvent();
    // Clicks come from press and release; this does nothing.
    void mouseClickedEvent(int x, int y);
    void setModifiers(int modifiers);
    void endFrame();

    MouseAction getMouseAction(glm::vec2& start, glm::vec2& delta, MouseContext context);
    MouseAction getMouseAction(glm::vec2& start, glm::vec2& delta, bool& additive, MouseContext context);
    MouseAction getMouseAction(bool& additive, MouseContext context);

    MouseAction identifyMouseActionBlender();
    MouseAction identifyMouseActionMaya();
    MouseAction identifyMouseActionMax();
    MouseAction identifyMouseActionLightwave();

    glm::vec2 getMousePosition(bool& dragging) const;
    bool isDragging() const;
    glm::vec2 getDragDelta(glm::vec2& pressPosition) const;
    glm::vec2 getDelta() const { return frameDelta; }

    int getNumNavPresets() const;
    std::vector<std::string> getNavPresets() const;
    // The preset a value of "navigationPreset" selects: 0 when unset, else the value taken as unsigned
    // and limited to the last preset.
    static std::size_t presetIndex(std::optional<int> option);

private:
    MouseAction query(MouseContext queryContext);
    // Rotation in the 3D view is panning in the UV view.
    MouseAction rotateOrPan() const;
    MouseAction drag(MouseAction action);
    // The rows every preset ends with: a wheel step zooms, else a left click selects.
    MouseAction wheelOrSelect(bool leftClick);

    int button = 0;
    bool pressed = false;
    bool clicked = false;
    bool dragged = false;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    MouseContext context = MouseContext::None;
    glm::vec2 actionStart{0.f};
    glm::vec2 actionDelta{0.f};
    bool additive = false;
    glm::vec2 pressPosition{0.f};
    glm::vec2 position{0.f};
    glm::vec2 previousPosition{0.f};
    glm::vec2 frameDelta{0.f};
    glm::vec2 dragVector{0.f};
    glm::vec2 wheel{0.f}; // the wheel steps since the last frame, added up
    std::uint32_t wheelKey = 0; // counts the frames with wheel steps
};
