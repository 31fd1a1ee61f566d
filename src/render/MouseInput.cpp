/*
 * Turns raw mouse events into view actions. The event methods store buttons, modifiers, positions
 * and wheel steps; a query then runs the selected preset's identify method, which tests drags
 * first and falls back to wheelOrSelect. The identify methods take no arguments: they read the
 * stored state and leave start, delta and additive in members that the getMouseAction overloads
 * copy out. A query consumes nothing, so several views can ask in one frame, and endFrame must
 * follow the last of them.
 */
#include "MouseInput.h"

#include <Options.h>

#include <algorithm>
#include <array>

namespace {

// Qt's keyboard modifier bits.
constexpr int shiftBit = 1 << 25;
// The bits combine: 0x06000000 is shift (0x02000000) plus control (0x04000000).
constexpr int controlBit = 1 << 26;
constexpr int altBit = 1 << 27;
constexpr int metaBit = 1 << 28;

// The Lightwave preset tests these codes as one range from leftButton to touchButton, so they must
// stay consecutive. The other presets map touchButton to a real button first.
constexpr int leftButton = 0;
constexpr int rightButton = 1;
constexpr int middleButton = 2;
constexpr int touchButton = 3;

// A release after a longer drag is never a click.
constexpr float clickSlop = 5.f;

// Wheel keys count up and wrap before floats stop telling neighbours apart. Their y of -1 is no
// press position (presses land inside the item), so a wheel step never continues a drag's zoom.
constexpr std::uint32_t lastWheelKey = 1u << 24;
constexpr float wheelKeyY = -1.f;

// Index = value of the option "navigationPreset"; the preferences list them in this order.
constexpr std::array<MouseInput::Preset, 4> presets = {{
    {"Blender", &MouseInput::identifyMouseActionBlender},
    {"Maya", &MouseInput::identifyMouseActionMaya},
    {"3ds Max", &MouseInput::identifyMouseActionMax},
    {"Lightwave", &MouseInput::identifyMouseActionLightwave},
}};

} // namespace

MouseInput& MouseInput::get()
{
    static MouseInput instance;
    return instance;
}

// Sets position as well as pressPosition, so isDragging stays false until the pointer moves, and
// the jump from the last hover position does not enter the next frameDelta.
void MouseInput::mousePressedEvent(int pressedButton, int x, int y, int modifiers)
{
    button = pressedButton;
    pressed = true;
    setModifiers(modifiers);
    pressPosition = position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
}

// The length test needs the old dragVector, so the drag state is cleared after it. A drag of (3,
// 4) has length 5 and still clicks; (4, 4) is about 5.66 and does not. Modifiers are taken over
// for a click alone.
void MouseInput::mouseReleasedEvent(int releasedButton, int modifiers)
{
    button = releasedButton;
    if (!dragged || glm::length(dragVector) <= clickSlop) {
        clicked = true;
        setModifiers(modifiers);
    }
    pressed = false;
    dragged = false;
    dragVector = glm::vec2(0.f);
}

void MouseInput::mouseMovedEvent(int x, int y)
{
    previousPosition = position;
    position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    frameDelta = position - previousPosition;
    if (pressed) {
        dragged = true;
        dragVector = position - pressPosition;
    } else {
        dragVector = glm::vec2(0.f);
    }
}

// Keys run from 1 to 16777216 and then back to 1, since 16777216 % 16777216 + 1 = 1. A float holds
// each of these exactly, but not 16777217.
void MouseInput::mouseWheelEvent(int x, int y)
{
    // The first step since the last frame starts a new zoom; later ones add to it.
    if (wheel == glm::vec2(0.f))
        wheelKey = wheelKey % lastWheelKey + 1;
    wheel += glm::vec2(static_cast<float>(x), static_cast<float>(y));
}

// Button, positions and wheel steps stay as they are; with pressed false, isDragging answers
// false.
void MouseInput::mouseResetEvent()
{
    pressed = clicked = dragged = false;
    ctrl = shift = alt = meta = false;
}

void MouseInput::mouseClickedEvent(int, int) {}

void MouseInput::setModifiers(int modifiers)
{
    ctrl = (modifiers & controlBit) != 0;
    shift = (modifiers & shiftBit) != 0;
    alt = (modifiers & altBit) != 0;
    meta = (modifiers & metaBit) != 0;
}

// Clears what belongs to a single frame. The pressed state and the drag vector stay, so a drag
// goes on over many frames.
void MouseInput::endFrame()
{
    frameDelta = glm::vec2(0.f);
    wheel = glm::vec2(0.f);
    clicked = false;
}

MouseAction MouseInput::getMouseAction(glm::vec2& start, glm::vec2& delta, MouseContext queryContext)
{
    const MouseAction action = query(queryContext);
    start = actionStart;
    delta = actionDelta;
    return action;
}

// The nested call has already run the query, so additive belongs to this same answer.
MouseAction MouseInput::getMouseAction(glm::vec2& start, glm::vec2& delta, bool& isAdditive,
                                       MouseContext queryContext)
{
    const MouseAction action = getMouseAction(start, delta, queryContext);
    isAdditive = additive;
    return action;
}

MouseAction MouseInput::getMouseAction(bool& isAdditive, MouseContext queryContext)
{
    const MouseAction action = query(queryContext);
    isAdditive = additive;
    return action;
}

// A negative value turns into a huge unsigned one and ends at the last preset: -1 becomes
// 4294967295 and is limited to 3, as is 7.
std::size_t MouseInput::presetIndex(std::optional<int> option)
{
    if (!option)
        return 0;
    return std::min<std::size_t>(static_cast<unsigned>(*option), presets.size() - 1);
}

// Resets the outputs first, so an answer of None or Select reports zero vectors and nothing is
// left from an earlier query. The context must be set before the preset runs, because rotateOrPan
// reads it.
MouseAction MouseInput::query(MouseContext queryContext)
{
    actionStart = actionDelta = glm::vec2(0.f);
    additive = false;
    context = queryContext;
    const Preset& preset = presets[presetIndex(Options::get().getOption("navigationPreset"))];
    return (this->*preset.identify)();
}

MouseAction MouseInput::rotateOrPan() const
{
    return context == MouseContext::ViewUV ? MouseAction::Pan : MouseAction::Rotate;
}

// The delta is the whole way from the press, not the step since the last frame. Returns the action
// unchanged so that a preset can record and return in one statement.
MouseAction MouseInput::drag(MouseAction action)
{
    actionStart = pressPosition;
    actionDelta = dragVector;
    return action;
}

// A wheel step wins over a click in the same frame. With wheelKey 7 and a summed y of 120, start
// is (7, -1) and delta is (7, -120). Sideways steps alone give no zoom.
MouseAction MouseInput::wheelOrSelect(bool leftClick)
{
    if (wheel.y != 0.f) {
        const float key = static_cast<float>(wheelKey);
        actionStart = glm::vec2(key, wheelKeyY);
        actionDelta = glm::vec2(key, -wheel.y);
        return MouseAction::Zoom;
    }
    if (leftClick) {
        additive = ctrl || shift;
        return MouseAction::Select;
    }
    return MouseAction::None;
}

// Control and meta are tested before shift, so control with shift zooms. Alt with the left button
// stands in for the middle one, but there meta does not zoom.
MouseAction MouseInput::identifyMouseActionBlender()
{
    const int b = button == touchButton ? middleButton : button;
    if (isDragging() && b == middleButton) {
        if (ctrl || meta)
            return drag(MouseAction::Zoom);
        if (shift)
            return drag(MouseAction::Pan);
        return drag(rotateOrPan());
    }
    if (isDragging() && b == leftButton && alt) {
        if (ctrl)
            return drag(MouseAction::Zoom);
        if (shift)
            return drag(MouseAction::Pan);
        return drag(rotateOrPan());
    }
    return wheelOrSelect(b == leftButton && clicked);
}

MouseAction MouseInput::identifyMouseActionMaya()
{
    // Touch counts as left here, so a touch click selects too; under Blender and Max it counts as
    // middle and does not.
    const int b = button == touchButton ? leftButton : button;
    if (isDragging() && alt) {
        if (b == middleButton)
            return drag(MouseAction::Pan);
        if (b == rightButton)
            return drag(MouseAction::Zoom);
        if (b == leftButton) {
            if (ctrl)
                return drag(MouseAction::Pan);
            if (meta)
                return drag(MouseAction::Zoom);
            return drag(rotateOrPan());
        }
    }
    return wheelOrSelect(b == leftButton && clicked);
}

MouseAction MouseInput::identifyMouseActionMax()
{
    const int b = button == touchButton ? middleButton : button;
    if (isDragging() && b == middleButton) {
        // Must come before the test for alt alone, which would otherwise take control with alt as
        // a rotation.
        if (ctrl && alt)
            return drag(MouseAction::Zoom);
        if (alt)
            return drag(rotateOrPan());
        return drag(MouseAction::Pan);
    }
    return wheelOrSelect(b == leftButton && clicked);
}

// Shift is tested before control, the reverse of the Blender order, so alt with both pans. The
// button is not remapped, so a touch click does not select.
MouseAction MouseInput::identifyMouseActionLightwave()
{
    const bool anyButton = button >= leftButton && button <= touchButton;
    if (isDragging() && anyButton && alt) {
        if (shift)
            return drag(MouseAction::Pan);
        if (ctrl)
            return drag(MouseAction::Zoom);
        return drag(rotateOrPan());
    }
    return wheelOrSelect(button == leftButton && clicked);
}

glm::vec2 MouseInput::getMousePosition(bool& isDraggingNow) const
{
    isDraggingNow = isDragging();
    return position;
}

// There is no slop here: a move of 2 pixels already drags, yet its release still counts as a
// click. Moving back exactly onto the press position ends the drag until the next move.
bool MouseInput::isDragging() const
{
    return pressed && position != pressPosition;
}

// After a release the returned vector is zero, while press still receives the last press position.
glm::vec2 MouseInput::getDragDelta(glm::vec2& press) const
{
    press = pressPosition;
    return dragVector;
}

int MouseInput::getNumNavPresets() const
{
    return static_cast<int>(presets.size());
}

// The names keep the table's order, so an index into this list is a valid value for the option.
std::vector<std::string> MouseInput::getNavPresets() const
{
    std::vector<std::string> names;
    for (const Preset& preset : presets)
        names.emplace_back(preset.name);
    return names;
}
