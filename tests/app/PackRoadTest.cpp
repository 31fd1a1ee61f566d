// The packing road on the real main window (label gl): a model dropped on the window loads under the busy
// overlay, PACK runs the job while its button says Cancel, the packed charts show in the UV view, and the
// export dialog writes a file that loads again with the packed UVs. A broken file ends in a message; a path
// typed in the import dialog loads.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <Colours.h>
#include <Navigation.h>
#include <SceneStorage.h>
#include <Settings.h>
#include <Signaling.h>
#include <view/ViewmodeHandler.h>
#include <ViewportFrame.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 ab = b - a;
    const float t = glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + t * ab));
}

bool inUnitSquare(glm::vec2 uv)
{
    return uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f;
}

} // namespace

// Drop, pack, look at the UVs, export through the dialog, load the export again.
TEST(PackRoad, DroppedModelIsPackedShownInTheUVViewAndExportedWithItsPackedUVs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString modelPath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString exportPath = QDir(folder.path()).filePath("packed cube #2.obj");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* overlay = named(view, "loaderOverlay");
        CoreReports reports;
        dropFile(view, modelPath);
        EXPECT_TRUE(overlay->property("running").toBool()) << "busy while loading";
        EXPECT_TRUE(overlay->property("visible").toBool());
        ASSERT_TRUE(waitUntil([&] { return !reports.loads.empty(); }, 30000));
        ASSERT_TRUE(reports.loads.front().success) << "the cube loaded";
        EXPECT_FALSE(overlay->property("running").toBool());
        const std::optional<uuids::uuid> scene =
            uuids::uuid::from_string(reports.loads.front().sceneId.toStdString());
        ASSERT_TRUE(scene.has_value());
        // The veil is gone and the cube covers the middle of the views; the theme's background is even, so
        // the views' top edge shows the colour it must differ from.
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage loaded = view.grabWindow();
        const int viewsWidth = view.width() - named(view, "uvChannelList")->property("width").toInt();
        EXPECT_GT(channelDistance(loaded.pixel(viewsWidth / 2, loaded.height() / 2), loaded.pixel(viewsWidth / 2, 8)), 24);
        const unsigned target = Settings::get().accessSceneSettings(*scene).readObjectSettings(0).targetMapChannel;
        const std::vector<Polygon> original = channelPolygons(*scene, 0, target);
        ASSERT_EQ(original.size(), 6u);

        // PACK: the button says Cancel from the click until the job's completion report, then PACK again.
        auto* button = qobject_cast<QQuickItem*>(named(view, "buttonUnwrapExecute"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitUntil([&] { return shown(view, "unwrapMenu") && button->isVisible(); }));
        // The panel slides into place after a load.
        QObject* panel = named(view, "unwrapMenu");
        ASSERT_TRUE(waitUntil([&] { return panel->property("x").toInt() == view.width() - 496; }));
        ASSERT_TRUE(waitFrames(view, 2));
        EXPECT_EQ(button->property("text").toString(), "PACK");
        // The text is either PACK or Cancel: two changes ending on PACK went to Cancel and back.
        QSignalSpy textChanges(button, SIGNAL(textChanged()));
        // Each report with the button's text once the window has taken it.
        std::vector<std::pair<int, QString>> progress;
        QStringList textsAtReports;
        QObject::connect(&signaling, &Signaling::progressUpdate, button,
                         [&](int type, const QVariant&, const QVariant& text) {
                             progress.emplace_back(type, text.toString());
                             textsAtReports.append(button->property("text").toString());
                         });
        clickItem(view, button);
        const auto completion = [&] {
            return std::find_if(progress.begin(), progress.end(), [](const auto& report) { return report.first < 2; });
        };
        ASSERT_TRUE(waitUntil([&] { return completion() != progress.end(); }, 60000)) << "the job completes";
        ASSERT_EQ(completion()->first, 0) << "the pack succeeded: " << completion()->second.toStdString();
        EXPECT_TRUE(waitUntil([&] { return textChanges.size() == 2; }));
        EXPECT_EQ(textChanges.size(), 2);
        EXPECT_EQ(button->property("text").toString(), "PACK");
        const auto completionAt = std::size_t(completion() - progress.begin());
        for (std::size_t i = 0; i < completionAt; ++i)
            EXPECT_EQ(textsAtReports[int(i)], "Cancel") << "report " << i << " of type " << progress[i].first;
        EXPECT_EQ(textsAtReports[int(completionAt)], "PACK") << "the completion ends the working state";
        const QString summary = completion()->second;
        EXPECT_FALSE(summary.isEmpty());
        EXPECT_TRUE(waitUntil([&] { return hasMessage(view, 1, summary); }))
            << "the success message is in the panel: " << summary.toStdString();

        // The finished pack shows the UV view; once the fade rests, the packed charts' edges are drawn where
        // the cube's overlapping faces had none, and the parts away from every edge stay empty.
        EXPECT_TRUE(waitUntil([&] { return !named(view, "viewmodeInterface")->property("isGeoMode").toBool(); }));
        // The fade advances with the frames.
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && gl::viewmodeHandler.getBlendFactor() >= 1.f; }))
            << "the UV view is in front: " << gl::viewmodeHandler.getBlendFactor();
        const std::vector<Polygon> packed = channelPolygons(*scene, 0, target);
        ASSERT_EQ(packed.size(), original.size());
        ASSERT_NE(packed, original);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage grab = view.grabWindow();
        // Half a line's colour is what a one-pixel line between two pixel rows leaves on each.
        const QRgb line = toRgb(gl::uvLineColor);
        const int span = channelDistance(line, themeColour(view, "viewportBgCenter"));
        ASSERT_GT(span, 64) << "the theme's lines stand out from its background";
        int edgesSeen = 0, insideEdges = 0;
        for (const Polygon& polygon : packed)
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                EXPECT_TRUE(inUnitSquare(polygon[i])) << polygon[i].x << "," << polygon[i].y;
                const glm::vec2 middle = (polygon[i] + polygon[(i + 1) % polygon.size()]) * 0.5f;
                const QPoint pixel = uvPixel(middle);
                if (coveredByAPanel(view, pixel))
                    continue;
                ++edgesSeen;
                EXPECT_LT(channelDistance(nearestAround(grab, pixel, line), line), span * 65 / 100)
                    << "edge at uv " << middle.x << "," << middle.y << " pixel " << pixel.x() << "," << pixel.y();
                insideEdges += middle.x > 0.01f && middle.x < 0.99f && middle.y > 0.01f && middle.y < 0.99f;
            }
        EXPECT_GT(edgesSeen, 8);
        EXPECT_GT(insideEdges, 4) << "packed edges inside the square, where the cube's faces drew none";
        const float pixelsPerUnit = float(uvPixel({1.f, 0.f}).x() - uvPixel({0.f, 0.f}).x());
        ASSERT_GT(pixelsPerUnit, 100.f);
        int emptyPoints = 0;
        for (int i = 1; i < 20; ++i)
            for (int j = 1; j < 20; ++j) {
                const glm::vec2 uv(i / 20.f, j / 20.f);
                float nearest = std::min({uv.x, uv.y, 1.f - uv.x, 1.f - uv.y});
                for (const Polygon& polygon : packed)
                    for (std::size_t k = 0; k < polygon.size(); ++k)
                        nearest = std::min(nearest, distanceToSegment(uv, polygon[k], polygon[(k + 1) % polygon.size()]));
                const QPoint pixel = uvPixel(uv);
                if (nearest * pixelsPerUnit < 6.f || coveredByAPanel(view, pixel))
                    continue;
                ++emptyPoints;
                EXPECT_GT(channelDistance(nearestAround(grab, pixel, line), line), span * 8 / 10)
                    << "empty at uv " << uv.x << "," << uv.y << " pixel " << pixel.x() << "," << pixel.y();
            }
        EXPECT_GT(emptyPoints, 20);

        // Ctrl+S: the export dialog opens on the scene's own file; the user types a new name over it and
        // accepts with Return.
        QObject* exportDialog = named(view, "fileSaveDialog");
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier)) << "Ctrl+S opens the export";
        ASSERT_NE(fileNameField(view), nullptr) << "the export dialog has a file name field";
        EXPECT_EQ(fileNameField(view)->property("text").toString(), "cube.obj");
        typeFileName(view, QFileInfo(exportPath).fileName());
        reports.notifications.clear();
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
        const QString exported = "Scene exported to: " + exportPath;
        EXPECT_EQ(reports.notifications.front().first, 1) << reports.notifications.front().second.toStdString();
        EXPECT_EQ(reports.notifications.front().second, exported);
        EXPECT_FALSE(exportDialog->property("opened").toBool());
        EXPECT_TRUE(waitUntil([&] { return hasMessage(view, 1, exported); }));
        ASSERT_TRUE(QFileInfo::exists(exportPath));

        // The written file loads again with the packed UVs in the channel the pack wrote.
        const uuids::uuid reloaded = uuids::uuid_system_generator{}();
        std::string error;
        ASSERT_TRUE(SceneStorage::get().load(reloaded, exportPath.toStdString(), error)) << error;
        const std::vector<Polygon> written = channelPolygons(reloaded, 0, target);
        SceneStorage::get().discardScene(reloaded);
        ASSERT_EQ(written.size(), packed.size());
        for (std::size_t p = 0; p < packed.size(); ++p) {
            ASSERT_EQ(written[p].size(), packed[p].size()) << "polygon " << p;
            for (std::size_t c = 0; c < packed[p].size(); ++c)
                EXPECT_LT(glm::length(written[p][c] - packed[p][c]), 1e-5f) << "polygon " << p << " corner " << c;
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Broken model files dropped one after the other: each ends in an error message with its reason, the veil
// lifts and the start backdrop stays, with nothing loaded.
TEST(PackRoad, BrokenModelFileShowsWhyItCannotBeOpenedAndLiftsTheOverlay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray fbxHeader("Kaydara FBX Binary  \x00\x1a\x00", 23);
    const QString broken[] = {
        writeModelFile(folder, "truncated.fbx", fbxHeader + QByteArray("\xe8\x1c\x00\x00\x7b", 5)),
        writeModelFile(folder, "garbage.obj", QByteArray("v 1 2\nf 1/9/9 7 x\n\x01\x02\xff\xfe", 22)),
    };
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* overlay = named(view, "loaderOverlay");
        for (const QString& path : broken) {
            CoreReports reports;
            dropFile(view, path);
            EXPECT_TRUE(overlay->property("running").toBool()) << "busy while loading";
            ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << path.toStdString();
            ASSERT_EQ(reports.loads.size(), 1u);
            EXPECT_FALSE(reports.loads.front().success) << path.toStdString();
            const QString message = reports.notifications.front().second;
            EXPECT_EQ(reports.notifications.front().first, 0);
            EXPECT_TRUE(message.startsWith("Cannot open file. ")) << message.toStdString();
            EXPECT_GT(message.size(), QString("Cannot open file. ").size()) << "with its reason";
            EXPECT_TRUE(waitUntil([&] { return hasMessage(view, 0, message); })) << message.toStdString();
            EXPECT_FALSE(overlay->property("running").toBool());
            EXPECT_FALSE(overlay->property("visible").toBool());
            EXPECT_TRUE(shown(view, "initLogo"));
            EXPECT_FALSE(shown(view, "unwrapMenu"));
        }
        EXPECT_GT(pixelsDrawnBy(view, "message_panel"), 100) << "the messages are on screen";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Ctrl+O, then the import dialog's path field (Ctrl+L), the model's path typed and Return: the model loads.
TEST(PackRoad, ModelChosenInTheImportDialogLoads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeModelFile(folder, "my cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier))
            << "Ctrl+O opens the import";
        QTest::keyClick(&view, Qt::Key_L, Qt::ControlModifier);
        QQuickItem* pathField = view.activeFocusItem();
        ASSERT_NE(pathField, nullptr);
        ASSERT_TRUE(pathField->inherits("QQuickTextInput")) << "Ctrl+L opens the path field";
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : path)
            QTest::keyClick(&view, c.toLatin1());
        EXPECT_EQ(pathField->property("text").toString(), path);
        CoreReports reports;
        QTest::keyClick(&view, Qt::Key_Return);
        // The dialog closes and the load runs under the overlay.
        EXPECT_FALSE(importDialog->property("opened").toBool());
        EXPECT_TRUE(named(view, "loaderOverlay")->property("running").toBool());
        ASSERT_TRUE(waitUntil([&] { return !reports.loads.empty(); }, 30000));
        EXPECT_TRUE(reports.loads.front().success);
        EXPECT_EQ(reports.loads.front().path, path);
        EXPECT_TRUE(waitUntil([&] { return shown(view, "unwrapMenu"); }));
        EXPECT_FALSE(named(view, "loaderOverlay")->property("running").toBool());
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
