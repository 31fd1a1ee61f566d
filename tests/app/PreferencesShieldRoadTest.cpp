// The open preferences on the real main window (label gl) with the display's real pointer: wheel turns
// and middle-button drags over the panel leave the 3D view's camera alone, wherever on the panel they
// happen; beside the panel the same gestures still zoom and turn the view.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <RendererStorage.h>
#include <navigation/GeoCamera.h>

#include <gtest/gtest.h>

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QQuickItem>
#include <QQuickView>
#include <QStringList>
#include <QTemporaryDir>

#include <glm/glm.hpp>

namespace preferences_shield_road {

// Where the 3D view's camera stands.
struct CameraPose {
    float radius;
    glm::vec3 angles;
    glm::vec3 center;
    bool operator==(const CameraPose& other) const
    {
        return radius == other.radius && angles == other.angles && center == other.center;
    }
};

CameraPose cameraPose()
{
    const GeoCamera& camera = getRendererStorage().getActiveCamera();
    return {camera.getRadius(), camera.getAngles(), camera.getCenter()};
}

// What of the real pointer's input the window has received: wheel steps, the middle button's state and
// where the pointer last moved to. The gestures wait for it, so that each of their steps is drawn before
// the next comes, however busy the machine.
class PointerWitness : public QObject {
public:
    explicit PointerWitness(QQuickView& view) { view.installEventFilter(this); }
    int wheelSteps = 0;
    bool middleDown = false;
    QPoint lastMove;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Wheel: ++wheelSteps; break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                middleDown = event->type() == QEvent::MouseButtonPress;
            break;
        case QEvent::MouseMove: lastMove = static_cast<QMouseEvent*>(event)->position().toPoint(); break;
        default: break;
        }
        return false;
    }
};

// The real pointer moves to the point; true once the window has seen it there and drawn a frame after.
bool pointerTo(QQuickView& view, PointerWitness& witness, const QPoint& point)
{
    return playPointer(QStringList{"mousemove"} + screenPoint(view, point)) &&
           waitUntil([&] { return witness.lastMove == point; }) && waitFrames(view, 1);
}

// Three steps of the wheel at the point, towards the user (xdotool's button 4) or away (5).
bool turnWheelAt(QQuickView& view, PointerWitness& witness, const QPoint& point, const char* direction)
{
    const int before = witness.wheelSteps;
    return pointerTo(view, witness, point) &&
           playPointer({"click", direction, "click", direction, "click", direction}) &&
           waitUntil([&] { return witness.wheelSteps == before + 3; }) && waitFrames(view, 2);
}

// A drag of the middle button from the point 60 pixels right and 40 down, in three moves, each drawn.
bool middleDragFrom(QQuickView& view, PointerWitness& witness, const QPoint& point)
{
    if (!pointerTo(view, witness, point) || !playPointer({"mousedown", "2"}) ||
        !waitUntil([&] { return witness.middleDown; }) || !waitFrames(view, 2))
        return false;
    for (const QPoint step : {QPoint(20, 10), QPoint(40, 25), QPoint(60, 40)})
        if (!pointerTo(view, witness, point + step))
            return false;
    return playPointer({"mouseup", "2"}) && waitUntil([&] { return !witness.middleDown; }) && waitFrames(view, 2);
}

} // namespace preferences_shield_road

TEST(PreferencesShieldRoad, WheelAndDragsOverThePanelLeaveTheViewAlone)
{
    using namespace preferences_shield_road;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        clickItem(view, findItem(sidebar, "label", QStringLiteral("Preferences")));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); })) << "the sidebar opens the preferences";
        ASSERT_TRUE(waitFrames(view, 2));

        PointerWitness witness(view);
        auto* panel = qobject_cast<QQuickItem*>(named(view, "optionsArea"));
        auto* hotkeys = qobject_cast<QQuickItem*>(named(view, "hotkeyArea"));
        ASSERT_TRUE(panel && hotkeys);
        const QRect panelArea = areaOf(panel);
        struct Place {
            const char* name;
            QPoint point;
        };
        // A bare spot left of the settings' rows, the hotkey list (which scrolls under the wheel) and the
        // tab bar.
        const Place onThePanel[] = {
            {"a bare spot of the panel", panelArea.topLeft() + QPoint(40, panelArea.height() / 3)},
            {"the hotkey list", middleOf(hotkeys)},
            {"the tab bar", panelArea.topLeft() + QPoint(panelArea.width() / 4, 36)},
        };
        for (const Place& place : onThePanel) {
            for (const char* direction : {"4", "5"}) {
                const CameraPose before = cameraPose();
                ASSERT_TRUE(turnWheelAt(view, witness, place.point, direction)) << place.name;
                EXPECT_TRUE(cameraPose() == before) << "the wheel (" << direction << ") over " << place.name
                                                    << " zooms the view";
            }
            const CameraPose before = cameraPose();
            ASSERT_TRUE(middleDragFrom(view, witness, place.point)) << place.name;
            EXPECT_TRUE(cameraPose() == before) << "a middle drag over " << place.name << " turns the view";
            EXPECT_TRUE(shown(view, "programOptions")) << place.name;
        }

        // Beside the panel the view is still navigated while the preferences are open.
        const QPoint beside(panelArea.left() - 48, panelArea.center().y());
        CameraPose before = cameraPose();
        ASSERT_TRUE(turnWheelAt(view, witness, beside, "5"));
        EXPECT_NE(cameraPose().radius, before.radius) << "the wheel beside the panel zooms";
        before = cameraPose();
        ASSERT_TRUE(middleDragFrom(view, witness, beside));
        EXPECT_NE(cameraPose().angles, before.angles) << "a middle drag beside the panel turns the view";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
