// The viewport item driven through its invokables, as the QML drives it, in a real window.
#include "ViewportWindow.h"
#include "HeldPackEngine.h"

#include <DataProcessingScheduler.h>
#include <DisplayParams.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <GeneratedImageCache.h>
#include <LooksManager.h>
#include <MouseInput.h>
#include <RendererStorage.h>
#include <SceneStorage.h>
#include <Signaling.h>
#include <Undo.h>
#include <ViewSwitch.h>
#include <ViewportFrame.h>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSGRendererInterface>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <thread>

namespace {

using viewporttest::frame;
using viewporttest::item;

// A grid of side x side separate quads stacked on one spot of UV channel 0, as one mesh.
void writeQuadGrid(const std::string& path, int side)
{
    // Each quad gets four points of its own, so neighbours share no vertex. A side of 2 gives 4
    // quads and 16 points; a side of 60 gives 3600 quads and 14400 points, which is how the tests
    // make a job long enough to observe.
    fixture::MeshRecipe mesh;
    mesh.name = "GridMesh";
    fixture::UVSet uvs{"map1", "ByPolygonVertex", "Direct", {}, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Points are stored as three numbers each, so dividing by 3 gives the index of this
            // quad's first corner. After one quad the list holds 12 numbers and the second quad
            // starts at point 4. It has to be read before the corner loop appends.
            const int first = static_cast<int>(mesh.points.size() / 3);
            // A width of 0.8 on a grid step of 1 leaves a gap of 0.2 between neighbours, so the
            // quads do not touch.
            const double corners[4][2] = {{0, 0}, {0.8, 0}, {0.8, 0.8}, {0, 0.8}};
            for (const auto& corner : corners) {
                mesh.points.insert(mesh.points.end(), {x + corner[0], y + corner[1], 0.0});
                mesh.normals.insert(mesh.normals.end(), {0.0, 0.0, 1.0});
                // The UVs leave out x and y, so every quad lands on the same square from 0.1 to
                // 0.26 (0.1 + 0.8 * 0.2). From a side of 2 upwards the quads overlap there, which
                // gives a pack something to move apart.
                uvs.uv.insert(uvs.uv.end(), {0.1 + corner[0] * 0.2, 0.1 + corner[1] * 0.2});
            }
            mesh.polygons.push_back({first, first + 1, first + 2, first + 3});
        }
    }
    mesh.uvs.push_back(uvs);
    fixture::Builder builder(7400);
    builder.addModel("Grid", 0, builder.addMesh(mesh));
    std::string error;
    // A fatal assertion leaves just this helper. After a failed write the calling test goes on,
    // and fails again when it loads the file.
    ASSERT_TRUE(fbx::writeFileBytes(path, fbx::writeDocument(builder.build(), fbx::FileFormat::Binary), error))
        << error;
}

// The signals of the hub in the order they arrive, with their first argument.
class SignalLog : public QObject {
public:
    SignalLog()
    {
        // The id is kept apart in loadedId and left out of the entry, so tests can compare against
        // a plain "fileLoadCompleted(true)". Passing this as the context object ends the
        // connections together with the log and delivers signals from other threads through this
        // thread's event loop.
        connect(&signaling, &Signaling::fileLoadCompleted, this, [this](QVariant ok, QVariant, QVariant id) {
            add("fileLoadCompleted", ok.toString());
            loadedId = id.toString();
            // The lists are published before the QML hears of the load.
            const auto scenes = context()->contextProperty("scenesModel").value<QList<QObject*>>();
            // Counts the published scenes that carry the id just loaded, so 1 means the scene is
            // listed exactly once. It starts over with each load, while objectsAtLoad takes the
            // size of the whole list.
            scenesAtLoad = 0;
            for (QObject* scene : scenes)
                scenesAtLoad += scene->property("uuid").toString() == loadedId ? 1 : 0;
            objectsAtLoad = context()->contextProperty("objectsModel").value<QList<QObject*>>().size();
        });
        connect(&signaling, &Signaling::requestShowBackdrop, this,
                [this](bool show) { add("requestShowBackdrop", show ? "true" : "false"); });
        connect(&signaling, &Signaling::switchSceneCompleted, this,
                [this](QVariant id) { add("switchSceneCompleted", id.toString()); });
        connect(&signaling, &Signaling::requestMapChange, this,
                [this](int channel) { add("requestMapChange", QString::number(channel)); });
        connect(&signaling, &Signaling::viewModeChanged, this,
                [this](bool geo) { add("viewModeChanged", geo ? "true" : "false"); });
        connect(&signaling, &Signaling::allScenesUnloaded, this, [this]() { add("allScenesUnloaded", ""); });
        connect(&signaling, &Signaling::userNotification, this, [this](int severity, QVariant message) {
            add("userNotification", QString::number(severity) + ":" + message.toString());
        });
        // Reports of type 2 are counted and not logged, because their number depends on how the
        // job runs and would upset comparisons of the whole log. Other types become entries such
        // as "progressUpdate(0:1)" for a finished pack or "progressUpdate(1:1)" for a cancelled
        // one.
        connect(&signaling, &Signaling::progressUpdate, this, [this](int type, QVariant progress, QVariant) {
            if (type != 2)
                add("progressUpdate", QString::number(type) + ":" + progress.toString());
            else
                ++progressReports;
        });
    }

    QStringList names() const
    {
        QStringList list;
        for (const auto& [name, argument] : entries)
            list.append(name);
        return list;
    }
    QStringList withArguments() const
    {
        QStringList list;
        for (const auto& [name, argument] : entries)
            list.append(name + "(" + argument + ")");
        return list;
    }
    // Looks through everything logged since the last clear(), so a signal that is already there
    // ends the wait at once. Tests therefore clear the log before the action whose signal they
    // wait for. Events are processed in slices of up to 20 ms, which lets queued signals arrive,
    // and false means the time ran out.
    bool waitFor(const QString& name, int milliseconds = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!names().contains(name)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Empties the entries alone; loadedId, the counts at load and progressReports keep their
    // values.
    void clear() { entries.clear(); }
    qsizetype count(const QString& name) const { return names().count(name); }

    QString loadedId;
    // The -1 here and below stands for "no load heard yet", which differs from an empty list,
    // whose count is 0.
    int scenesAtLoad = -1;
    qsizetype objectsAtLoad = -1;
    int progressReports = 0;

private:
    static QQmlContext* context() { return viewporttest::view().rootContext(); }
    void add(const QString& name, const QString& argument) { entries.emplace_back(name, argument); }

    std::vector<std::pair<QString, QString>> entries;
};

// Each test has its own folder and signal log, but the view, the item, the scene storages and the
// scheduler are shared by all tests in the process. Whatever a test changes in them has to be put
// back, by TearDown or by the test itself.
class ViewportItem : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a working window or folder.
        ASSERT_EQ(viewporttest::problem(), "");
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // The job has to end first: while one is running, unloadScene refuses to drop its scene,
        // which would then leak into the next test. The folder and the log are members and still
        // exist here.
        DataProcessingScheduler::shutdown();
        for (const std::string& id : getRendererStorage().getSceneIdStrings())
            item().unloadScene(QString::fromStdString(id));
        frame();
    }

    std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

    // Loads as the QML does: drop, wait for the answer, switch to the scene, ask for its thumbnail.
    QString load(const std::string& file)
    {
        // The drop returns before the file is read, hence the wait. A fileLoadCompleted left in
        // the log from an earlier load would satisfy it at once and return the old id, so tests
        // that load twice clear the log in between. A failed load is recorded with EXPECT, since
        // ASSERT needs a void function, and yields an empty id.
        item().fileDropped(QUrl::fromLocalFile(QString::fromStdString(file)));
        EXPECT_TRUE(log.waitFor("fileLoadCompleted"));
        const QString id = log.loadedId;
        item().switchScene(id);
        item().makeScreenshot(id);
        return id;
    }

    QTemporaryDir folder;
    SignalLog log;
};

uuids::uuid activeScene()
{
    return getRendererStorage().getActiveSceneId();
}

std::vector<float> channelUVs(const uuids::uuid& scene, std::uint32_t channel)
{
    // Returns a separate vector, so UVs taken before an edit can be compared with those after it.
    // An empty result stands for a channel without UVs. The channel index is not checked here.
    return SceneStorage::get().getMeshStorage(scene, 0).uvChannels[channel].currentUVs;
}

// The UV view mesh of object 0's channel in the scene's render scene (null without one): a rebuild
// replaces it.
const quilm3d::RenderMesh* uvViewMesh(const uuids::uuid& scene, std::uint32_t channel)
{
    const quilm3d::Scene* renderScene = getRendererStorage().findScene(scene);
    if (!renderScene)
        return nullptr;
    // The order of the conditions matters: "uvIndex" is read and dereferenced without a check, so
    // the type and object tags have to select the right instances first. Callers compare the
    // returned address and do not look into the mesh.
    for (const auto& instance : renderScene->getOIs())
        if (instance->getTypeTag() == 4u && instance->getObjectIndexTag() == 0u &&
            std::get<std::uint32_t>(*instance->getUserData("uvIndex")) == channel)
            return instance->getRenderMesh();
    return nullptr;
}

// Frames until the icon of the scene's channel differs from `than`; the icon then.
QImage iconAfterChange(const uuids::uuid& scene, std::uint32_t channel, const QImage& than)
{
    // Icons are drawn during frames, so this renders up to ten of them. If the icon does not
    // change, the last one is returned, still equal to `than`, and the caller's comparison fails
    // instead of the test hanging.
    QImage icon;
    for (int i = 0; i < 10; ++i) {
        frame();
        icon = GeneratedImageCache::get().getImage(scene, std::to_string(channel));
        if (icon != than)
            break;
    }
    return icon;
}

} // namespace

TEST_F(ViewportItem, LoadPublishesListsThenSwitchesAndDraws)
{
    // The colours are set before the load because the pixel checks at the end expect a black
    // background.
    writeQuadGrid(path("grid.fbx"), 2);
    viewporttest::item().setStyleColors(Qt::black, Qt::black, Qt::white, Qt::gray, Qt::red, Qt::green, Qt::blue,
                                        Qt::yellow, Qt::cyan, Qt::blue, Qt::green, Qt::red);
    const QString id = load(path("grid.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));

    EXPECT_EQ(log.scenesAtLoad, 1);
    EXPECT_EQ(log.objectsAtLoad, 1);
    // The whole log is compared, so an extra signal fails the test as much as a missing one. A
    // drop on its own logs just fileLoadCompleted; the other four entries follow from the switch
    // and the thumbnail request. As viewModeChanged comes last, tests wait for it to know that a
    // load has settled.
    EXPECT_EQ(log.withArguments(), QStringList({"fileLoadCompleted(true)", "requestShowBackdrop(false)",
                                                "switchSceneCompleted(" + id + ")", "requestMapChange(0)",
                                                "viewModeChanged(true)"}));
    EXPECT_EQ(item().getCurrentSceneId(), id);
    EXPECT_TRUE(item().isSceneActive());
    EXPECT_EQ(item().getCurrentScenePath().toStdString(), path("grid.fbx"));

    // Icons and the thumbnail come with the frames after the load.
    for (int i = 0; i < 4 && !item().areUVIconsReady(); ++i)
        ASSERT_TRUE(frame());
    EXPECT_TRUE(item().areUVIconsReady());
    // The file has UVs in channel 0 alone, so this also shows that an empty channel gets an icon
    // of full size.
    const QImage icon = GeneratedImageCache::get().getImage(activeScene(), "3");
    EXPECT_EQ(icon.size(), QSize(144, 144));
    EXPECT_TRUE(GeneratedImageCache::get().imageExists(activeScene(), "icon"));

    // The model fills the middle of a black background.
    const QImage picture = viewporttest::grab();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::black));
    // Takes every fourth pixel, both ways, in the middle third of the picture. At 800 x 600 that
    // makes 67 x 50 = 3350 samples, of which more than 500 have to be brighter than a grey of 30.
    int lit = 0;
    for (int y = picture.height() / 3; y < 2 * picture.height() / 3; y += 4)
        for (int x = picture.width() / 3; x < 2 * picture.width() / 3; x += 4)
            lit += qGray(picture.pixel(x, y)) > 30 ? 1 : 0;
    EXPECT_GT(lit, 500);
}

TEST_F(ViewportItem, BrokenFileIsReportedWithItsReason)
{
    std::ofstream(path("broken.fbx"), std::ios::binary) << "Kaydara FBX Binary  \x00\x1a\x00 not really";
    item().fileDropped(QUrl::fromLocalFile(QString::fromStdString(path("broken.fbx"))));
    // The notification follows the failed load result, so once it is here both entries are in the
    // log.
    ASSERT_TRUE(log.waitFor("userNotification"));
    const QStringList entries = log.withArguments();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], "fileLoadCompleted(false)");
    EXPECT_TRUE(entries[1].startsWith("userNotification(0:Cannot open file. ")) << entries[1].toStdString();
    // The text is longer than the bare message with its closing bracket only if a reason stands
    // between them.
    EXPECT_GT(entries[1].size(), QString("userNotification(0:Cannot open file. )").size());
    EXPECT_TRUE(log.loadedId.isEmpty());
    EXPECT_TRUE(getRendererStorage().getSceneIdStrings().empty());
}

TEST_F(ViewportItem, PackingReportsAndBlendsToUVThenExportsThePackedUVs)
{
    writeQuadGrid(path("grid.fbx"), 3);
    const QString id = load(path("grid.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    const uuids::uuid scene = activeScene();
    const std::vector<float> before = channelUVs(scene, 0);
    // Without this the viewModeChanged of the load would end the wait below before the pack has
    // finished.
    log.clear();

    ASSERT_TRUE(item().processUV());
    ASSERT_TRUE(log.waitFor("viewModeChanged", 60000));
    EXPECT_GT(log.progressReports, 0);
    const QStringList names = log.names();
    const QStringList entries = log.withArguments();
    ASSERT_TRUE(entries.contains("progressUpdate(0:1)")) << entries.join(", ").toStdString();
    // indexOf gives -1 for a missing entry. As the report is known to be present, a missing
    // requestMapChange or viewModeChanged puts -1 on the right of one of these comparisons and
    // fails it, so they check presence as well as order.
    EXPECT_LT(entries.indexOf("progressUpdate(0:1)"), entries.indexOf("requestMapChange(0)"));
    EXPECT_LT(entries.indexOf("requestMapChange(0)"), entries.indexOf("viewModeChanged(false)"));
    const std::vector<float> packed = channelUVs(scene, 0);
    EXPECT_NE(packed, before);

    // The view blends over to the UV view over the next frames.
    for (int i = 0; i < 100 && gl::getActiveViewMode() != 1; ++i)
        ASSERT_TRUE(frame());
    EXPECT_EQ(item().getActiveViewMode(), "uv");

    // Export in the source's format, then read the file back.
    log.clear();
    const std::string exported = path("packed out #1.fbx");
    // The space and the '#' in the name test the way through a URL: fromLocalFile encodes the '#',
    // which would otherwise start a fragment and cut the path short.
    item().saveSceneAs(QUrl::fromLocalFile(QString::fromStdString(exported)).toString(),
                       static_cast<int>(item().getcurrentSceneFilter()));
    ASSERT_TRUE(log.waitFor("userNotification"));
    EXPECT_EQ(log.withArguments().front().toStdString(), "userNotification(1:Scene exported to: " + exported + ")");
    log.clear();
    item().fileDropped(QUrl::fromLocalFile(QString::fromStdString(exported)));
    ASSERT_TRUE(log.waitFor("fileLoadCompleted"));
    // The file read back is a scene of its own with a new id. It is dropped but not switched to,
    // so its UVs are read by id and the packed scene is still the current one at the end.
    const auto reread = uuids::uuid::from_string(log.loadedId.toStdString());
    ASSERT_TRUE(reread);
    const std::vector<float> back = channelUVs(*reread, 0);
    ASSERT_EQ(back.size(), packed.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(back[i], packed[i], 1e-5f) << i;
    EXPECT_EQ(item().getCurrentSceneId(), id);
}

TEST_F(ViewportItem, RunningJobKeepsItsSceneAndRefusesUndo)
{
    // 3600 quads keep the pack busy long enough for the calls below to meet a running job.
    writeQuadGrid(path("big.fbx"), 60);
    const QString id = load(path("big.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();

    ASSERT_TRUE(item().processUV());
    ASSERT_TRUE(DataProcessingScheduler::isRunning()) << "the job ended before the test could look";
    // Refused with a notification of severity 3 while the job works on the scene; the checks below
    // find the scene still current and still in the storage.
    item().unloadScene(id);
    EXPECT_FALSE(item().doUndo());
    EXPECT_FALSE(item().doRedo());
    EXPECT_FALSE(item().copyUV(0, 1));
    EXPECT_FALSE(item().swapUV(0, 1));
    EXPECT_EQ(item().getCurrentSceneId(), id);
    EXPECT_NE(getRendererStorage().findScene(activeScene()), nullptr);
    const QStringList entries = log.withArguments();
    // Only the first three entries are fixed, one each for the unload, the undo and the redo. The
    // test leaves open whether the refused copy and swap, or the job, add more.
    ASSERT_GE(entries.size(), 3);
    EXPECT_TRUE(entries[0].startsWith("userNotification(3:")) << entries[0].toStdString();
    EXPECT_EQ(entries[1], "userNotification(0:Cannot UNDO while new uv maps are being calculated)");
    EXPECT_EQ(entries[2], "userNotification(0:Cannot REDO while new uv maps are being calculated)");
    item().stopProcessingUV();
}

// A scene packed while another is shown, and the undo of its step from the other scene: the packed
// scene's UV view and icons follow its channels each time, and the shown scene keeps its view and channel.
TEST_F(ViewportItem, PackAndUndoOfAHiddenSceneRebuildItsViewsAndLeaveTheShownOneAlone)
{
    writeQuadGrid(path("packed.fbx"), 2);
    writeQuadGrid(path("shown.fbx"), 1);
    const QString packedId = load(path("packed.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();
    const QString shownId = load(path("shown.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    ASSERT_NE(packedId, shownId);
    const uuids::uuid packed = *uuids::uuid::from_string(packedId.toStdString());
    // Icons are drawn in frames, so the first scene's icon has to be in the cache before it can
    // serve as the reference for both the pack and the undo.
    ASSERT_TRUE(frame() && frame());
    const QImage loadedIcon = GeneratedImageCache::get().getImage(packed, "0");
    ASSERT_FALSE(loadedIcon.isNull());
    const std::vector<float> original = channelUVs(packed, 0);

    // Created before processUV so that the pack runs into it. It holds the pack until release(),
    // which guarantees that the scene switch below happens during the job, however fast the
    // machine is.
    HeldPackEngine engine;
    // processUV works on the active scene, and the second load has just made the other one active.
    item().switchScene(packedId);
    ASSERT_TRUE(item().processUV());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Sleeps without processing events, so nothing queued for this thread is delivered while the
    // test waits for the pack to be held.
    while (!engine.holding() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(engine.holding());
    item().switchScene(shownId);
    // Channel 3 is chosen because a pack of the shown scene asks for channel 0. If the hidden
    // scene's pack did the same here, the active channel would visibly change.
    item().switchUVMap(3);
    ASSERT_TRUE(frame());
    const auto* meshBefore = uvViewMesh(packed, 0);
    ASSERT_NE(meshBefore, nullptr);
    // The switches above log signals too; clearing them lets the checks below blame any
    // requestMapChange or viewModeChanged on the pack.
    log.clear();

    engine.release();
    const auto packingEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // waitFor compares names alone and would stop at a progressUpdate with another outcome, so
    // this loop looks for the entry that reports success.
    while (!log.withArguments().contains("progressUpdate(0:1)") && std::chrono::steady_clock::now() < packingEnd)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(log.withArguments().contains("progressUpdate(0:1)")) << "the pack succeeded";
    // The completion is posted after the report.
    QCoreApplication::processEvents();
    // Runs the frames that redraw the icon, so it comes before the checks of the mesh and of the
    // signals.
    const QImage packedIcon = iconAfterChange(packed, 0, loadedIcon);
    EXPECT_NE(channelUVs(packed, 0), original);
    EXPECT_NE(uvViewMesh(packed, 0), meshBefore) << "the packed scene's UV view is rebuilt";
    EXPECT_NE(packedIcon, loadedIcon) << "and its icon drawn anew";
    EXPECT_FALSE(log.names().contains("requestMapChange")) << log.withArguments().join(", ").toStdString();
    EXPECT_FALSE(log.names().contains("viewModeChanged"));
    EXPECT_EQ(item().getCurrentSceneId(), shownId);
    EXPECT_EQ(gl::getActiveViewMode(), 0u) << "the shown scene stays in the 3D view";
    EXPECT_EQ(getRendererStorage().getActiveUVMap(), 3u) << "and on its channel";

    // Undo applies the packed scene's step while the other is shown.
    const auto* meshPacked = uvViewMesh(packed, 0);
    // The undo is not bound to the active scene: the step belongs to the packed scene and is
    // applied there.
    EXPECT_TRUE(item().doUndo());
    EXPECT_EQ(channelUVs(packed, 0), original);
    // The first icon that differs from the packed one has to match the loaded one pixel for pixel,
    // as QImage compares contents.
    EXPECT_EQ(iconAfterChange(packed, 0, packedIcon), loadedIcon) << "the icon shows the restored channel";
    EXPECT_NE(uvViewMesh(packed, 0), meshPacked) << "the UV view is rebuilt from it";
    EXPECT_EQ(getRendererStorage().getActiveUVMap(), 3u);
}

TEST_F(ViewportItem, SwitchAndUnloadFollowTheLoadedScenes)
{
    writeQuadGrid(path("a.fbx"), 1);
    writeQuadGrid(path("b.fbx"), 2);
    const QString first = load(path("a.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();
    const QString second = load(path("b.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();

    // The active id, no id at all and an id that is not loaded change nothing and say nothing.
    for (const QString& ignored : {second, QString("not an id"), QString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")})
        item().switchScene(ignored);
    // Lets queued signals arrive, so that an empty log really means silence.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.names().isEmpty()) << log.withArguments().join(", ").toStdString();
    EXPECT_EQ(item().getCurrentSceneId(), second);

    // Unloading the scene that is not active re-sends only the list; the active one switches over.
    item().unloadScene(first);
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_EQ(getRendererStorage().getSceneIdStrings().size(), 1u);
    const QString third = load(path("a.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();
    // The third scene is active because load() switches to it. Unloading it makes the item fall
    // back to the one scene left.
    item().unloadScene(third);
    EXPECT_EQ(item().getCurrentSceneId(), second);
    EXPECT_TRUE(log.names().contains("switchSceneCompleted"));
    log.clear();
    item().unloadScene(second);
    // With no scene left to fall back to, the backdrop returns and no switchSceneCompleted is
    // sent.
    EXPECT_EQ(log.withArguments(), QStringList({"requestShowBackdrop(true)", "allScenesUnloaded()"}));
    EXPECT_FALSE(item().isSceneActive());
    EXPECT_EQ(item().getCurrentSceneId(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(item().getCurrentScenePath(), "");
    EXPECT_EQ(item().getcurrentSceneFilter(), 0u);
    EXPECT_EQ(item().getSceneUnitString(), "");
    EXPECT_FALSE(item().processUV());
    EXPECT_FALSE(item().quickPack(0, 3));
    // No scene, no channel names: none to show and none to edit.
    const QJsonObject names = QJsonDocument::fromJson(item().getUVNames().toUtf8()).object();
    // Eight channel names, c0 to c7, and the "editable" flag.
    EXPECT_EQ(names.size(), 9);
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(names[QString("c%1").arg(channel)].toString(), "") << channel;
    // The default of true makes a missing or mistyped flag fail here; further down, where true is
    // expected, the plain toBool() does the same with false.
    EXPECT_EQ(names["editable"].toBool(true), false);
}

TEST_F(ViewportItem, ChannelEditsAreClampedAndUndoable)
{
    writeQuadGrid(path("grid.fbx"), 2);
    load(path("grid.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    const uuids::uuid scene = activeScene();
    const std::vector<float> original = channelUVs(scene, 0);
    // An empty channel counts as absent, so with empty UVs the comparisons below would pass
    // without proving anything.
    ASSERT_FALSE(original.empty());
    log.clear();

    // Loading a scene stores no step. The check also needs the steps of scenes from earlier tests
    // to be gone by now.
    EXPECT_FALSE(item().doUndo());
    EXPECT_EQ(log.withArguments(), QStringList({"userNotification(0:No stored operations to UNDO exist)"}));
    log.clear();
    EXPECT_FALSE(item().doRedo());
    EXPECT_EQ(log.withArguments(), QStringList({"userNotification(0:No stored operations to REDO exist)"}));

    // The load may leave icon requests in the queue. Emptying it shows that the copy asks for a
    // new icon of its target alone, as the source has not changed.
    item().pendingUVIconChannels.clear();
    EXPECT_TRUE(item().copyUV(-4, 12)); // channel 0 into channel 7
    EXPECT_EQ(channelUVs(scene, 7), original);
    EXPECT_EQ(item().pendingUVIconChannels, (std::vector<UVIconRequest>{{scene, 7}}));
    EXPECT_TRUE(item().doUndo());
    EXPECT_TRUE(channelUVs(scene, 7).empty());
    EXPECT_TRUE(item().doRedo());
    EXPECT_EQ(channelUVs(scene, 7), original);

    // Channel 4 is empty, so the swap moves the UVs there and leaves channel 0 empty.
    EXPECT_TRUE(item().swapUV(0, 4));
    EXPECT_TRUE(channelUVs(scene, 0).empty());
    EXPECT_EQ(channelUVs(scene, 4), original);
    EXPECT_TRUE(item().doUndo());
    EXPECT_EQ(channelUVs(scene, 0), original);

    item().removeUVMap(7);
    EXPECT_TRUE(channelUVs(scene, 7).empty());
    item().removeUVMap(8); // no such channel: nothing happens
    // Had the call for channel 8 stored a step, this undo would take back that one and channel 7
    // would stay empty.
    EXPECT_TRUE(item().doUndo());
    EXPECT_EQ(channelUVs(scene, 7), original);

    item().updateUVName(2, "lightmap");
    const QJsonObject names = QJsonDocument::fromJson(item().getUVNames().toUtf8()).object();
    EXPECT_EQ(names["c2"].toString(), "lightmap");
    EXPECT_EQ(names["editable"].toBool(), true);
    EXPECT_EQ(names.size(), 9);
    EXPECT_TRUE(frame());
}

TEST_F(ViewportItem, SceneUnitRefusesWhatTheTableCannotName)
{
    writeQuadGrid(path("grid.fbx"), 1);
    load(path("grid.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));

    item().setSceneUnit(1, 0.5f);
    EXPECT_EQ(item().getSceneUnitString(), "0.5 cm/unit");
    EXPECT_EQ(item().getSceneUnitType(), "cm");
    // Indices 7 and -1 lie outside the unit table; the other pairs have a valid index with a scale
    // of zero, below zero, NaN or infinity. Index 2 differs from the current 1, so a call that set
    // the unit before rejecting the scale would show up below.
    for (const auto& [index, scale] : {std::pair{7, 1.0f}, {-1, 1.0f}, {2, 0.0f}, {2, -1.0f}, {2, std::nanf("")},
                                       {2, std::numeric_limits<float>::infinity()}})
        item().setSceneUnit(index, scale);
    EXPECT_EQ(item().getSceneUnitTypeIndex(), 1);
    EXPECT_FLOAT_EQ(item().getSceneUnitScale(), 0.5f);
    // Large scales are written in short exponent form, so 25000000 becomes 2.5e+07.
    item().setSceneUnit(2, 25000000.0f);
    EXPECT_EQ(item().getSceneUnitString(), "2.5e+07 m/unit");
}

TEST_F(ViewportItem, MarginsAndPointerPositionsAreDevicePixels)
{
    const double ratio = viewporttest::view().effectiveDevicePixelRatio();
    // The second run of these tests scales the display.
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        ASSERT_DOUBLE_EQ(ratio, 2.0);
    }
    // Four different values, so that two sides mixed up on the way would be noticed.
    item().setRenderAreaMargin(10, 240, 30, 40);
    std::int32_t top = 0, right = 0, bottom = 0, left = 0;
    gl::getViewportMargins(top, right, bottom, left);
    // Margins are rounded up, while the pointer position below is cut to whole pixels. At a ratio
    // of 1.25 a margin of 10 gives 12.5 and becomes 13, but a y of 50 gives 62.5 and becomes 62.
    EXPECT_EQ(top, static_cast<int>(std::ceil(10 * ratio)));
    EXPECT_EQ(right, static_cast<int>(std::ceil(240 * ratio)));
    EXPECT_EQ(bottom, static_cast<int>(std::ceil(30 * ratio)));
    EXPECT_EQ(left, static_cast<int>(std::ceil(40 * ratio)));

    item().mousePressed(0, 100, 50, 0);
    bool dragging = true;
    EXPECT_EQ(MouseInput::get().getMousePosition(dragging),
              glm::vec2(static_cast<int>(100 * ratio), static_cast<int>(50 * ratio)));
    // The mouse state and the margins are shared with the tests that follow, so both are put back.
    item().mouseReleased(0, 0);
    item().mouseReset();
    item().setRenderAreaMargin(0, 0, 0, 0);
}

TEST_F(ViewportItem, HotkeysAndLooks)
{
    // The display parameters outlive a test, so the toggle is compared with the flags found here
    // and not with fixed values. One press flips the wireframe flag, and the second restores the
    // full set.
    const std::uint32_t flags = gl::getDisplayParams().flags;
    item().keyAction(Qt::Key_W, Qt::NoModifier);
    EXPECT_NE(gl::getDisplayParams().flags & gl::displayWireframe, flags & gl::displayWireframe);
    item().keyAction(Qt::Key_W, Qt::NoModifier);
    EXPECT_EQ(gl::getDisplayParams().flags, flags);

    item().keyAction(Qt::Key_4, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(gl::getDisplayParams().uvTiling, 32.0f);
    // Tiling is clamped to the range 1 to 64: 0.5 becomes 1 and 100 becomes 64.
    item().matcapSetTiling(0.5f);
    EXPECT_FLOAT_EQ(gl::getDisplayParams().uvTiling, 1.0f);
    item().matcapSetTiling(100.0f);
    EXPECT_FLOAT_EQ(gl::getDisplayParams().uvTiling, 64.0f);
    // The angle is given in turns and stored in radians: 0.25 * 2 * pi = 1.5708.
    item().matcapSetAngle(0.25f);
    EXPECT_NEAR(LooksManager::get().getRotation(), 1.5708f, 1e-4f);

    // Control+Z with nothing stored reaches the undo, which says so.
    item().keyAction(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(log.withArguments(), QStringList({"userNotification(0:No stored operations to UNDO exist)"}));

    // The code is a Qt key joined with its modifiers: 0x04000000 is Control, 0x02000000 is Shift
    // and 0x53 is the letter S.
    EXPECT_EQ(item().keyToString(0x06000053), "CTRL + SHIFT + S");
    // The mode left by an earlier test is not known here, so the text is checked against the
    // actual mode, before and after the double click.
    EXPECT_EQ(item().getActiveViewMode(), gl::getActiveViewMode() == 0 ? "geo" : "uv");
    item().mouseDoubleClicked(0);
    EXPECT_EQ(item().getActiveViewMode(), gl::getActiveViewMode() == 0 ? "geo" : "uv");
}

TEST_F(ViewportItem, PreferencesAndTexts)
{
    // SignalLog does not record switchTheme, so a spy counts it. Setting "firstRun" must leave the
    // count at 0, and setting "theme" raises it to 1.
    QSignalSpy theme(&signaling, &Signaling::switchTheme);
    item().setOption("firstRun", 0);
    EXPECT_EQ(theme.count(), 0);
    EXPECT_FALSE(item().isFirstRun());
    item().setOption("firstRun", 1);
    EXPECT_TRUE(item().isFirstRun());
    item().disableFirstRun();
    EXPECT_FALSE(item().isFirstRun());
    item().setOption("theme", 1);
    EXPECT_EQ(theme.count(), 1);
    // The second argument comes back for an option that does not exist. Without one, "hkUndo"
    // gives Control+Z, in the same joined form that keyToString reads.
    EXPECT_EQ(item().getOption("no such option", 17), 17);
    EXPECT_EQ(item().getOption("hkUndo"), 0x04000000 | 'Z');
    EXPECT_TRUE(item().getVersionString().startsWith("Version "));
    EXPECT_TRUE(item().getVersionString().endsWith(" (with connect interface 1.0.0)"));
    EXPECT_EQ(item().getGuiModeFlags(), QList<bool>{false});
    EXPECT_EQ(item().getNumUVChannels(), 8);
}

TEST_F(ViewportItem, IconRequestsQueueInOrder)
{
    item().pendingUVIconChannels.clear();
    item().createUVIcons();
    item().createUVIcon(3);
    std::vector<std::uint32_t> channels;
    for (const UVIconRequest& request : item().pendingUVIconChannels)
        channels.push_back(request.channel);
    // Channel 3 appears twice: the queue keeps repeated requests, unlike addThumbnailRequest,
    // which merges them. A single frame then works off the whole queue, even with no scene loaded.
    EXPECT_EQ(channels, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 3}));
    EXPECT_TRUE(frame());
    EXPECT_TRUE(item().pendingUVIconChannels.empty());
}

TEST_F(ViewportItem, GLWorkOutsideFramesRunsInTheWindowContext)
{
    writeQuadGrid(path("grid.fbx"), 1);
    const QString id = load(path("grid.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    auto* windowContext = static_cast<QOpenGLContext*>(viewporttest::view().rendererInterface()->getResource(
        &viewporttest::view(), QSGRendererInterface::OpenGLContextResource));
    ASSERT_NE(windowContext, nullptr);

    // Another context made current on this thread, as a second view or a library might leave it.
    QOffscreenSurface surface;
    surface.setFormat(windowContext->format());
    surface.create();
    QOpenGLContext other;
    other.setFormat(windowContext->format());
    ASSERT_TRUE(other.create());
    // The unload stands last because it takes away the scene that the other two calls run with.
    const auto invokables = std::vector<std::pair<const char*, std::function<void()>>>{
        {"switchUVMap", [] { item().switchUVMap(1); }},
        {"matcapSelected", [] { item().matcapSelected(3); }},
        {"unloadScene", [&id] { item().unloadScene(id); }},
    };
    for (const auto& [name, call] : invokables) {
        // Made current again before each call, since the previous call left the window's context
        // current and would hide a call that does not switch by itself.
        ASSERT_TRUE(other.makeCurrent(&surface));
        call();
        EXPECT_EQ(QOpenGLContext::currentContext(), windowContext) << name;
    }
    other.doneCurrent();
    EXPECT_TRUE(frame());
    EXPECT_TRUE(getRendererStorage().getSceneIdStrings().empty());
}

TEST_F(ViewportItem, DispatchedWorkRunsOnTheMainThreadInOrder)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    const auto record = [&](int value) {
        order.push_back(value);
        threads.push_back(std::this_thread::get_id());
    };
    dispatchToMainThread([&] { record(1); });
    std::thread worker([&] {
        dispatchToMainThread([&] { record(2); });
        dispatchToMainThread([&] { record(3); });
    });
    // Joined before any events are processed, so dispatchToMainThread must not wait for its work
    // to run: the worker would block on this thread, and this thread on the worker. The vectors
    // need no lock as long as the work runs on this thread, which the last loop checks.
    worker.join();
    for (int i = 0; i < 50 && order.size() < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(ViewportItem, QuickExportWritesBesideTheSourceUnderAFreeName)
{
    // A folder name that a hand-built "file:///" URL would cut at the '#'.
    const std::string subfolder = path("scans #2 final");
    std::filesystem::create_directory(subfolder);
    // The number at the end of the name is counted up with its width kept: rock_07 leads to
    // rock_08, and the second export finds that taken and writes rock_09.
    writeQuadGrid(subfolder + "/rock_07.fbx", 1);
    load(subfolder + "/rock_07.fbx");
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();

    item().setOption("quickSaveFormat", 0);
    item().quickSaveScene();
    ASSERT_TRUE(log.waitFor("userNotification"));
    EXPECT_EQ(log.withArguments().front().toStdString(),
              "userNotification(1:Scene exported to: " + subfolder + "/rock_08.fbx)");
    EXPECT_TRUE(std::filesystem::exists(subfolder + "/rock_08.fbx"));
    // Otherwise the notification of the first export would end the next wait before the second
    // file is written.
    log.clear();
    item().quickSaveScene();
    ASSERT_TRUE(log.waitFor("userNotification"));
    EXPECT_TRUE(std::filesystem::exists(subfolder + "/rock_09.fbx"));
}

TEST_F(ViewportItem, ClosingTheItemCancelsAndJoinsTheRunningJob)
{
    writeQuadGrid(path("big.fbx"), 60);
    load(path("big.fbx"));
    ASSERT_TRUE(log.waitFor("viewModeChanged"));
    log.clear();
    ASSERT_TRUE(item().processUV());
    ASSERT_TRUE(DataProcessingScheduler::isRunning()) << "the job ended before the test could look";
    {
        // The window's item goes the same way at quit.
        FboInSGRenderer closing;
    }
    // No events are processed between the end of the block and this check, so the destructor
    // itself has to stop the job and wait for it. The job was started through another item, which
    // shows that the scheduler is shared.
    EXPECT_FALSE(DataProcessingScheduler::isRunning());
    // The report of the cancelled job arrives through the event loop, hence the wait. Its type is
    // 1, where a finished pack reports 0.
    ASSERT_TRUE(log.waitFor("progressUpdate"));
    EXPECT_TRUE(log.withArguments().contains("progressUpdate(1:1)")) << log.withArguments().join(", ").toStdString();
}

TEST_F(ViewportItem, SecondDropWaitsForTheFirstLoadAndBothArrive)
{
    // 900 quads against 4, so the second drop comes while the first file is still loading.
    writeQuadGrid(path("one.fbx"), 30);
    writeQuadGrid(path("two.fbx"), 2);
    item().fileDropped(QUrl::fromLocalFile(QString::fromStdString(path("one.fbx"))));
    item().fileDropped(QUrl::fromLocalFile(QString::fromStdString(path("two.fbx"))));
    // waitFor would return at the first completion, so this loop counts to two, with up to 500
    // rounds of 20 ms or about 10 seconds.
    for (int i = 0; i < 500 && log.count("fileLoadCompleted") < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(log.withArguments(), QStringList({"fileLoadCompleted(true)", "fileLoadCompleted(true)"}));
    EXPECT_EQ(getRendererStorage().getSceneIdStrings().size(), 2u);
    // Loaded scenes become active only through the QML.
    EXPECT_FALSE(item().isSceneActive());
}

// Thumbnail requests keep each scene once, in request order; a request for a scene's 3D view, as a theme
// switch makes, holds whichever request came first for that scene.
TEST(ThumbnailRequests, EachSceneOnceAndTheThreeDViewWhenEitherAsks)
{
    // A plain test without the fixture, since merging requests works on a vector and needs no
    // window.
    const uuids::uuid a = *uuids::uuid::from_string("00000000-0000-0000-0000-00000000000a");
    const uuids::uuid b = *uuids::uuid::from_string("00000000-0000-0000-0000-00000000000b");
    std::vector<ThumbnailRequest> requests;
    // The third request finds scene a queued and raises it to the 3D view without moving it behind
    // b. The fourth asks for b without the 3D view and does not take away the one already
    // requested.
    for (const ThumbnailRequest& request : {ThumbnailRequest{a}, ThumbnailRequest{b, true}, ThumbnailRequest{a, true},
                                            ThumbnailRequest{b}})
        addThumbnailRequest(requests, request);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].scene, a);
    EXPECT_TRUE(requests[0].in3DView);
    EXPECT_EQ(requests[1].scene, b);
    EXPECT_TRUE(requests[1].in3DView);
}
