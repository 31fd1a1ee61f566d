#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickFramebufferObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <Uuid.h>

// A UV icon for the renderer to draw: one channel of the scene it was asked for. Requests made before
// one frame may be for different scenes (two loads finishing before a frame), so each keeps its scene.
struct UVIconRequest {
    uuids::uuid scene;
    std::uint32_t channel = 0;
    bool operator==(const UVIconRequest&) const = default;
};

// A thumbnail for the renderer to draw. One asked for shows the views as they are (a load's shows its
// scene's 3D view, which the load has just switched to); one made anew for a theme switch shows the 3D
// view as a load did, whatever the user shows at the time.
struct ThumbnailRequest {
    uuids::uuid scene;
    bool in3DView = false;
};

// Adds the request to a list, in request order: a second request for a scene merges with the first, which
// then shows the 3D view when either asks for it.
void addThumbnailRequest(std::vector<ThumbnailRequest>& requests, const ThumbnailRequest& request);

// The viewport item, known to the QML as `Renderer`: it owns the link to the viewport renderer and is
// the one object through which the QML reaches the application core. The invokables for scenes,
// packing and channels, and input, views and preferences live in files of their own beside this one.
class FboInSGRenderer : public QQuickFramebufferObject {
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "Renderer")

public:
    FboInSGRenderer() = default;
    ~FboInSGRenderer() override;

    Renderer* createRenderer() const override;

    // The thumbnail of the scene `id` (the active scene when the text is no scene id).
    Q_INVOKABLE void makeScreenshot(const QString& id);
    Q_INVOKABLE void log(const QString& message, int severity = 2);
    Q_INVOKABLE void matcapSelected(int slot);
    Q_INVOKABLE void matcapSetAngle(float newAngle);
    Q_INVOKABLE void matcapSetTiling(float newTiling);
    Q_INVOKABLE void fileDropped(const QUrl& url);
    Q_INVOKABLE void saveSceneAs(const QString& url, int formatIndex);
    Q_INVOKABLE void quickSaveScene();
    // The file an export chosen in a dialog writes, and its format row: a typed extension of an export
    // format writes that format, any other name gets the chosen format's extension (DialogFilePath.h).
    Q_INVOKABLE QString exportTargetPath(const QString& url, int formatIndex);
    Q_INVOKABLE int exportTargetFormat(const QString& url, int formatIndex);
    // The files that exist of those an export to `path` writes: the file and what it writes beside it.
    Q_INVOKABLE QStringList filesReplacedByExport(const QString& path, int formatIndex);
    // Whether the file dialogs are the desktop's own; else the window draws its own (DesktopFileDialogs.h).
    Q_INVOKABLE bool usesDesktopFileDialogs();
    // The folder the window's own file dialog shows first: the working folder.
    Q_INVOKABLE QString fileDialogStartFolder();
    // What a text typed into the window's own file dialog names, seen from `folder`: "path", and whether it
    // is an existing "isFolder" or "isFile" (DialogFilePath.h).
    Q_INVOKABLE QVariantMap fileDialogTarget(const QString& folder, const QString& typed);
    // A dialog name filter as it reads, and the patterns it matches, without regard to case
    // (DialogNameFilters.h).
    Q_INVOKABLE QString readableNameFilter(const QString& filter);
    Q_INVOKABLE QStringList nameFilterPatterns(const QString& filter);
    // The export format row a file name asks for by its extension (-1: none), and the name with the
    // extension of the format row picked for it (DialogFilePath.h).
    Q_INVOKABLE int exportFormatOfName(const QString& name, int formatIndex);
    Q_INVOKABLE QString nameWithExportFormat(const QString& name, int formatIndex);
    Q_INVOKABLE QString getCurrentSceneId();
    Q_INVOKABLE QString getCurrentScenePath();
    Q_INVOKABLE std::uint32_t getcurrentSceneFilter();
    Q_INVOKABLE QStringList getFileLoadFormatFilters();
    Q_INVOKABLE QStringList getFileSaveFormatFilters();
    Q_INVOKABLE bool areUVIconsReady() const;
    Q_INVOKABLE void switchScene(const QString& id);
    Q_INVOKABLE void unloadScene(const QString& id);
    Q_INVOKABLE void switchUVMap(int channel);
    Q_INVOKABLE void removeUVMap(int channel);
    Q_INVOKABLE void mouseClicked(int button, int modifiers);
    Q_INVOKABLE void mouseDoubleClicked(int button);
    Q_INVOKABLE void mousePressed(int button, int x, int y, int modifiers);
    Q_INVOKABLE void mouseReleased(int button, int modifiers);
    Q_INVOKABLE void mouseMoved(int x, int y);
    Q_INVOKABLE void mouseWheel(QPointF angleDelta, QPointF pixelDelta);
    Q_INVOKABLE void mouseReset();
    Q_INVOKABLE void keyAction(Qt::Key key, Qt::KeyboardModifiers mods);
    Q_INVOKABLE bool copyUV(int sourceChannel, int targetChannel);
    Q_INVOKABLE bool swapUV(int sourceChannel, int targetChannel);
    Q_INVOKABLE bool quickPack(int sourceChannel, int targetChannel);
    Q_INVOKABLE bool processUV();
    Q_INVOKABLE void stopProcessingUV();
    Q_INVOKABLE void setStyleColors(QColor bgCenter, QColor bgBorder, QColor uvLines, QColor uvGuides, QColor seams,
                                    QColor wires, QColor hover, QColor selection, QColor selectHover,
                                    QColor minStretch, QColor midStretch, QColor maxStretch);
    Q_INVOKABLE void setRenderAreaMargin(int top, int right, int bottom, int left);
    // For the active scene.
    Q_INVOKABLE void createUVIcon(std::uint32_t channel);
    Q_INVOKABLE void createUVIcons();
    // Every channel of a scene that need not be the active one (a load that just finished).
    void createUVIcons(const uuids::uuid& scene);
    // The thumbnails drawn in other theme colours than those in force, made anew (the Stash opens).
    Q_INVOKABLE void remakeStaleThumbnails();
    Q_INVOKABLE void requestSynchronize();
    Q_INVOKABLE void updateSSAORadiusBias(float radius, float bias);
    Q_INVOKABLE QString getActiveViewMode() const;
    Q_INVOKABLE void toggleActiveViewMode();
    Q_INVOKABLE bool doUndo();
    Q_INVOKABLE bool doRedo();
    Q_INVOKABLE bool isSceneActive();
    Q_INVOKABLE void requestLooksModel();
    Q_INVOKABLE QList<uint> requestActiveLooks();
    Q_INVOKABLE QString getOptionsJson();
    Q_INVOKABLE void setOption(const QString& key, int value);
    Q_INVOKABLE int getOption(const QString& key, int defaultValue = 0);
    Q_INVOKABLE QString keyToString(int combinedKey);
    Q_INVOKABLE bool isHotkeyAcceptable(int combinedKey);
    Q_INVOKABLE int getNumUVChannels();
    Q_INVOKABLE QString getUVNames();
    Q_INVOKABLE void updateUVName(int channel, const QString& newName);
    Q_INVOKABLE bool isFirstRun();
    Q_INVOKABLE void disableFirstRun();
    Q_INVOKABLE QString getVersionString();
    // The about text (Markdown).
    Q_INVOKABLE QString getAboutString();
    // Markdown as rich text (HTML) with its links in the given colour, which a Markdown text item cannot
    // give them.
    Q_INVOKABLE QString markdownAsRichText(const QString& markdown, const QColor& linkColour);
    Q_INVOKABLE QString getSceneUnitString();
    Q_INVOKABLE QString getSceneUnitType();
    Q_INVOKABLE int getSceneUnitTypeIndex();
    Q_INVOKABLE float getSceneUnitScale();
    Q_INVOKABLE void setSceneUnit(int unitTypeIndex, float unitScale);
    Q_INVOKABLE QList<bool> getGuiModeFlags();

    // Both packing invokables start a run through this: quick packs from one channel into another with
    // the default object settings, otherwise every object packs with its own settings.
    bool processUV(bool quick, int sourceChannel, int targetChannel);


    // Requests for the next frame, taken over by the renderer when the scene graph synchronises.
    // Thumbnails: each scene once, in request order.
    std::vector<ThumbnailRequest> pendingThumbnails;
    std::vector<UVIconRequest> pendingUVIconChannels;
    // The number of the theme colours in force, one more at every change of them: the pictures are kept
    // with the number they were drawn in, so those of a scene not on display at a theme switch are known
    // for stale when they show next.
    std::uint64_t styleColoursNumber = 0;
    // Set by the renderer when a frame leaves work for the next one (icons to draw or announce, a
    // fade): the request it makes from inside the frame can be lost, so the item asks again from the
    // GUI thread once the frame has ended.
    const std::shared_ptr<std::atomic_bool> followUpFrame = std::make_shared<std::atomic_bool>(false);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // After each frame of the window: another frame when the renderer asked for one.
    void requestFollowUpFrame();
    void requestThumbnail(const ThumbnailRequest& request);
    // Whether the scene's picture `name` was drawn in other theme colours than those in force.
    bool drawnInOtherColours(const uuids::uuid& scene, const std::string& name) const;
    // The scene's channel icons drawn in other theme colours than those in force, made anew (the scene
    // is shown).
    void remakeStaleUVIcons(const uuids::uuid& scene);

    // Runs OpenGL work with the window's context current: at once when the context can be made current
    // on this thread, otherwise before the next frame's synchronisation. Without a window there is no
    // context to wait for, and the work runs at once.
    void runWithGLContext(const std::function<void()>& work);
    // The device pixels per logical pixel of the main window (1 without one).
    double devicePixelRatio() const;
    // Waits until the most recent scene load has finished.
    static void waitForSceneLoad();
    // The continuation of a successful load, on the GUI thread.
    void completeSceneLoad(const uuids::uuid& id, const std::string& path, const QUrl& url);
    // The completion of a successful packing run, on the GUI thread.
    void completePacking(const uuids::uuid& scene, const std::vector<std::uint32_t>& objectIds,
                         const std::vector<std::uint32_t>& targetChannels);
    // Queues the rebuild of the scene's UV-view meshes and icons of the changed channels, whichever scene
    // is on display; when it is the scene on display, the channel shown is switched again when it is among
    // `shownIfActive`.
    void refreshChannels(const uuids::uuid& scene, const std::vector<std::uint32_t>& objects,
                         const std::vector<std::uint32_t>& channels, const std::vector<std::uint32_t>& shownIfActive);
    bool applyHistoryStep(bool redo);

    std::vector<QColor> styleColours; // as last given, in setStyleColors' order
};

// Runs a copy of `function` later on the application's main thread, from any thread.
void dispatchToMainThread(const std::function<void()>& function);
