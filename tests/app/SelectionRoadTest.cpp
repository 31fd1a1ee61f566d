// What the real main window shows of the selection (label gl): whichever road changes the object selection
// (outliner clicks, invert, a channel tile's select button, a click into the viewport), the pack panel shows the
// settings and the channel tiles the names of the objects selected now; once the last scene is unloaded the
// tiles show no names and take no typing, and the next load brings its names back.
#include "WindowDriving.h"
#include "WindowRun.h"

#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <GeneratedImageCache.h>
#include <SceneStorage.h>
#include <Settings.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Four cubes in a row, each its own object in this order, their channel 0 named "UVMap" (binary FBX).
const std::vector<QString> bodyParts = {"Kopf", "Brust", "Arm", "Bein"};

QString writeBody(const QTemporaryDir& folder)
{
    fixture::Builder builder(7400);
    double x = -6.0;
    for (const QString& part : bodyParts) {
        fixture::MeshRecipe mesh;
        mesh.name = part.toStdString() + "Mesh";
        for (int corner = 0; corner < 8; ++corner)
            mesh.points.insert(mesh.points.end(), {x + ((corner & 1) ? 1.0 : -1.0), (corner & 2) ? 1.0 : -1.0,
                                                   (corner & 4) ? 1.0 : -1.0});
        mesh.polygons = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
        fixture::UVSet uvs{"UVMap", "ByPolygonVertex", "Direct", {}, {}};
        for (int face = 0; face < 6; ++face)
            uvs.uv.insert(uvs.uv.end(), {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9});
        mesh.uvs = {uvs};
        builder.addModel(part.toStdString(), 0, builder.addMesh(mesh));
        x += 4.0;
    }
    const QString path = folder.filePath("body.fbx");
    std::string error;
    if (!fbx::writeFileBytes(path.toStdString(), fbx::writeDocument(builder.build(), fbx::FileFormat::Binary), error))
        ADD_FAILURE() << error;
    return path;
}

unsigned objectNamed(const uuids::uuid& scene, const QString& name)
{
    for (unsigned i = 0; i < SceneStorage::get().getNumObjects(scene); ++i)
        if (QString::fromStdString(SceneStorage::get().getMeshStorage(scene, i).name) == name)
            return i;
    ADD_FAILURE() << "no object " << name.toStdString();
    return 0;
}

// Brust packs in mode Keep, the others in mode Pack. Channel 0 is renamed "BrustUV" on Brust; channel 1 is
// "KopfLicht" on Kopf, modified, and unnamed elsewhere.
void giveEachPartItsOwn(const uuids::uuid& scene)
{
    for (const QString& part : bodyParts) {
        const unsigned object = objectNamed(scene, part);
        Settings::get().accessSceneSettings(scene).accessObjectSettings(object).unwrapMode = part == "Brust" ? 3 : 2;
        MeshDataStorage& mesh = SceneStorage::get().getMeshStorage(scene, object);
        if (part == "Brust")
            mesh.uvChannels[0].name = "BrustUV";
        UVChannelStorage& second = mesh.uvChannels[1];
        const std::lock_guard lock(second);
        second.name = part == "Kopf" ? "KopfLicht" : "";
        second.modified = part == "Kopf";
    }
}

std::set<std::string> selectedParts(const uuids::uuid& scene)
{
    std::set<std::string> selected;
    for (const QString& part : bodyParts)
        if (SceneStorage::get().getMeshStorage(scene, objectNamed(scene, part)).selected)
            selected.insert(part.toStdString());
    return selected;
}

// The pack panel's mode chooser as the user reads it: the mode's caption, or "mixed" while it is drawn
// on the mixed-value colour.
std::string modeShown(QQuickView& view)
{
    QQuickItem* chooser = findItem(qobject_cast<QQuickItem*>(named(view, "unwrapMenu")), [](QQuickItem* item) {
        return item->property("options").toStringList().contains("Keep");
    });
    if (!chooser) {
        ADD_FAILURE() << "no mode chooser on the pack panel";
        return {};
    }
    if (!chooser->property("uniqueValue").toBool())
        return "mixed";
    return chooser->property("options").toStringList().value(chooser->property("val").toInt()).toStdString();
}

QQuickItem* tilePart(QQuickView& view, int channel, const char* name)
{
    QQuickItem* tile = channelTile(view, channel);
    QQuickItem* item = tile ? tile->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    if (!item)
        ADD_FAILURE() << "no " << name << " on tile " << channel;
    return item;
}

// The name field of a tile as the user reads it.
std::string nameShown(QQuickView& view, int channel)
{
    QQuickItem* field = tilePart(view, channel, "nameEdit");
    return field ? field->property("text").toString().toStdString() : std::string();
}

bool nameEditable(QQuickView& view, int channel)
{
    QQuickItem* tile = channelTile(view, channel);
    return tile && tile->property("nameEditable").toBool();
}

void clickRow(QQuickView& view, const QString& part, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QQuickItem* row = findItem(qobject_cast<QQuickItem*>(named(view, "objectOutliner")), "objName", part);
    if (!row) {
        ADD_FAILURE() << "no outliner row of " << part.toStdString();
        return;
    }
    QTest::mouseClick(&view, Qt::LeftButton, modifiers, middleOf(row));
}

// A point of the 3D view far above the row of cubes that no panel covers.
QPoint viewportBackground(QQuickView& view)
{
    const int right = view.width() - named(view, "uvChannelList")->property("width").toInt();
    for (int x = right / 2; x > 80; x -= 20)
        if (!coveredByAPanel(view, QPoint(x, 24)))
            return QPoint(x, 24);
    ADD_FAILURE() << "no free point of the 3D view";
    return {};
}

const std::string multipleNames = "Multiple Names";

struct Road {
    const char* name;
    std::function<void(QQuickView&)> take;
    std::set<std::string> selected; // what the road selects, from Brust selected (also the Shift anchor)
    std::string mode;           // the pack panel's mode, "mixed" when the selection disagrees
    std::string channel0;       // the names on tiles 0 and 1
    std::string channel1;
};

} // namespace

// From Brust (mode Keep) selected, every road that changes the selection: the pack panel and the channel
// names follow at once. No selection reads as all objects.
TEST(SelectionRoad, PackPanelAndChannelNamesShowTheObjectsSelectedNow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeBody(folder);
    const std::vector<Road> roads = {
        {"plain click on a row", [](QQuickView& view) { clickRow(view, "Kopf"); }, {"Kopf"}, "Pack", "UVMap",
         "KopfLicht"},
        {"Ctrl click on another row", [](QQuickView& view) { clickRow(view, "Kopf", Qt::ControlModifier); },
         {"Kopf", "Brust"}, "mixed", multipleNames, multipleNames},
        {"Ctrl click on the selected row", [](QQuickView& view) { clickRow(view, "Brust", Qt::ControlModifier); },
         {}, "mixed", multipleNames, multipleNames},
        {"Shift click on a row", [](QQuickView& view) { clickRow(view, "Bein", Qt::ShiftModifier); },
         {"Brust", "Arm", "Bein"}, "mixed", multipleNames, ""},
        {"invert selection",
         [](QQuickView& view) {
             clickItem(view, named(view, "objectOutliner")->findChild<QQuickItem*>("buttonInvert"));
         },
         {"Kopf", "Arm", "Bein"}, "Pack", "UVMap", multipleNames},
        {"select modified of channel 1",
         [](QQuickView& view) { clickItem(view, tilePart(view, 1, "selectModifiedArea")); }, {"Kopf"}, "Pack", "UVMap",
         "KopfLicht"},
        {"click into the viewport's background",
         [](QQuickView& view) {
             QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, viewportBackground(view));
             waitFrames(view, 2);
         },
         {}, "mixed", multipleNames, multipleNames},
        // Hiding keeps the selection, and so what the panel and the tiles show.
        {"H hides the selection", [](QQuickView& view) { typeKey(view, Qt::Key_H); }, {"Brust"}, "Keep", "BrustUV",
         ""},
    };

    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        const auto scene = uuids::uuid::from_string(dropAndLoad(view, path).toStdString());
        ASSERT_TRUE(scene.has_value());
        ASSERT_EQ(SceneStorage::get().getNumObjects(*scene), bodyParts.size());
        giveEachPartItsOwn(*scene);
        typeKey(view, Qt::Key_O);
        ASSERT_TRUE(waitUntil([&] { return shown(view, "objectOutliner"); })) << "O opens the outliner";

        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            clickRow(view, "Brust");
            ASSERT_EQ(selectedParts(*scene), std::set<std::string>{"Brust"});
            ASSERT_EQ(modeShown(view), "Keep");
            ASSERT_EQ(nameShown(view, 0), "BrustUV");
            ASSERT_EQ(nameShown(view, 1), "");

            road.take(view);
            EXPECT_EQ(selectedParts(*scene), road.selected);
            EXPECT_EQ(modeShown(view), road.mode);
            EXPECT_EQ(nameShown(view, 0), road.channel0);
            EXPECT_EQ(nameShown(view, 1), road.channel1);
            EXPECT_TRUE(nameEditable(view, 0));
        }
        EXPECT_TRUE(waitFrames(view, 1));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The Stash unloads the last scene: the tiles keep no names of it and take no typing; the next load shows its
// names again.
TEST(SelectionRoad, ChannelNamesLeaveWithTheLastSceneAndComeBackWithTheNext)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeBody(folder);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        const QString first = dropAndLoad(view, path);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(nameShown(view, 0), "UVMap");
        ASSERT_TRUE(nameEditable(view, 0));

        // The user looks at the model before going to the Stash, whose tile shows the scene's thumbnail.
        const uuids::uuid scene = uuids::uuid::from_string(first.toStdString()).value();
        ASSERT_TRUE(waitUntil([&] {
            return waitFrames(view, 1) && !GeneratedImageCache::get().getImage(scene, "icon").isNull();
        }));
        QQuickItem* stashTile = openStashAt(view, first);
        ASSERT_NE(stashTile, nullptr);
        QQuickItem* trash = findItem(stashTile, [](QQuickItem* item) {
            return item->property("source").toString().contains("delete-");
        });
        ASSERT_NE(trash, nullptr);
        clickItem(view, trash);
        ASSERT_TRUE(waitUntil([&] { return shown(view, "initLogo"); })) << "the start backdrop is back";

        for (int channel = 0; channel < 8; ++channel) {
            EXPECT_EQ(nameShown(view, channel), "") << channel;
            EXPECT_FALSE(nameEditable(view, channel)) << channel;
            EXPECT_FALSE(channelTile(view, channel)->property("nameMismatch").toBool()) << channel;
        }
        // A click on a name and typing: the field takes neither.
        clickItem(view, tilePart(view, 0, "nameArea"));
        typeText(view, "x");
        EXPECT_FALSE(tilePart(view, 0, "nameEdit")->hasActiveFocus());
        EXPECT_EQ(nameShown(view, 0), "");

        ASSERT_FALSE(dropAndLoad(view, path).isEmpty());
        EXPECT_EQ(nameShown(view, 0), "UVMap");
        EXPECT_TRUE(nameEditable(view, 0));
        EXPECT_TRUE(waitFrames(view, 1));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
