// The item's mouse and keyboard input: positions in device pixels, hotkeys by their first matching row.
#include "FboInSGRenderer.h"
#include "HotkeyTable.h"
#include "InputScaling.h"

#include <DisplayParams.h>
#include <navigation/GeoCamera.h>
#include <LooksManager.h>
#include <MouseInput.h>
#include <Options.h>
#include <RendererStorage.h>
#include <Signaling.h>
#include <ViewSwitch.h>

void FboInSGRenderer::mouseClicked(int button, int modifiers)
{
    MouseInput::get().mouseClickedEvent(button, modifiers);
    update();
}

void FboInSGRenderer::mouseDoubleClicked(int button)
{
    // Any other button returns before the redraw request.
    if (button != 1)
        return;
    gl::toggleViewMode();
    update();
}

void FboInSGRenderer::mousePressed(int button, int x, int y, int modifiers)
{
    // The ratio is read per event, so a window moved to a screen of another density converts
    // correctly from the next event on.
    const double ratio = devicePixelRatio();
    MouseInput::get().mousePressedEvent(button, viewportinput::toDevicePixels(x, ratio),
                                        viewportinput::toDevicePixels(y, ratio), modifiers);
}

void FboInSGRenderer::mouseReleased(int button, int modifiers)
{
    MouseInput::get().mouseReleasedEvent(button, modifiers);
}

void FboInSGRenderer::mouseMoved(int x, int y)
{
    const double ratio = devicePixelRatio();
    MouseInput& mouse = MouseInput::get();
    mouse.mouseMovedEvent(viewportinput::toDevicePixels(x, ratio), viewportinput::toDevicePixels(y, ratio));
    // Hovering draws nothing new.
    if (mouse.isDragging())
        update();
}

void FboInSGRenderer::mouseWheel(QPointF angleDelta, QPointF pixelDelta)
{
    // The choice between the two deltas is made per event, and the result is in whole steps: a
    // part smaller than 1 becomes 0.
    const QPoint delta = viewportinput::wheelDelta(angleDelta, pixelDelta);
    MouseInput::get().mouseWheelEvent(delta.x(), delta.y());
    update();
}

void FboInSGRenderer::mouseReset()
{
    MouseInput::get().mouseResetEvent();
}

void FboInSGRenderer::keyAction(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // Key and modifiers share one integer: Ctrl+Shift+S is 0x53 | 0x04000000 | 0x02000000 =
    // 0x06000053. This is the layout hotkeyText takes apart. The keypad modifier is part of it
    // too, so a digit on the keypad and the same digit in the main row are different hotkeys.
    const int code = static_cast<int>(key) | static_cast<int>(mods.toInt());
    const Options& options = Options::get();
    // The options are read at each key press, so no cached binding has to be refreshed when one
    // changes.
    const std::optional<HotkeyAction> action =
        matchHotkey(code, [&options](const std::string& option) { return options.getOption(option); });
    if (action) {
        gl::DisplayParams& display = gl::getDisplayParams();
        switch (*action) {
        case HotkeyAction::ToggleViewmode: gl::toggleViewMode(); break;
        case HotkeyAction::OpenFile: signaling.emitShowFileOpenDialog(); break;
        case HotkeyAction::SaveFile: signaling.emitShowFileSaveDialog(); break;
        case HotkeyAction::QuickSaveFile: quickSaveScene(); break;
        case HotkeyAction::ToggleWireframe:
            // Passes the opposite of the flag's present state, which makes the enable call a
            // toggle; the seams case works alike.
            gl::enableWireframeRendering((display.flags & gl::displayWireframe) == 0);
            break;
        case HotkeyAction::ToggleSeams: gl::enableSeamsRendering((display.flags & gl::displaySeams) == 0); break;
        case HotkeyAction::Undo: doUndo(); break;
        case HotkeyAction::Redo: doRedo(); break;
        case HotkeyAction::ToggleDashboard: signaling.emitToggleDashboard(); break;
        case HotkeyAction::ToggleOutliner: signaling.emitToggleOutliner(); break;
        // The action's number is the value assigned, not the one in the option's name: hkUVTiling2
        // maps to UVTiling4 and sets 4.0.
        case HotkeyAction::UVTiling1: display.uvTiling = 1.0f; break;
        case HotkeyAction::UVTiling4: display.uvTiling = 4.0f; break;
        case HotkeyAction::UVTiling16: display.uvTiling = 16.0f; break;
        case HotkeyAction::UVTiling32: display.uvTiling = 32.0f; break;
        case HotkeyAction::RecenterView: getRendererStorage().getActiveCamera().recenter(); break;
        case HotkeyAction::ShowChecker:
        case HotkeyAction::ShowStretch:
        case HotkeyAction::ShowDefault: {
            // One case serves three actions, which differ only in the look's number: 3, 4 or 5.
            // The lambda copies it, so it doesn't refer to this block's variable.
            const unsigned look = *action == HotkeyAction::ShowChecker   ? 3
                                  : *action == HotkeyAction::ShowStretch ? 4
                                                                         : 5;
            // Switching a look may load its texture.
            runWithGLContext([look]() { LooksManager::get().userAction(look); });
            // Sent after the switch was handed over, since a look changed by key bypasses the
            // menu.
            signaling.emitUpdateMatcapsMenu();
            break;
        }
        case HotkeyAction::HideSelected: signaling.hideSelected(); break;
        case HotkeyAction::HideUnselected: signaling.hideUnselected(); break;
        case HotkeyAction::UnhideAll: signaling.unhideAll(); break;
        }
    }
    // Stands outside the match, so a key without an action requests a redraw too.
    update();
}

QString FboInSGRenderer::keyToString(int combinedKey)
{
    // Expects a code combined as in keyAction; a bare key gives its name without a prefix.
    return hotkeyText(combinedKey);
}

bool FboInSGRenderer::isHotkeyAcceptable(int combinedKey)
{
    // The decision rests with the options, which also hold the codes that keyAction matches
    // against.
    return Options::get().isHotkeyAcceptable(combinedKey);
}
