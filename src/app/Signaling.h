#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>

#include "QmlMatcapData.h"
#include "QmlObjectData.h"
#include "QmlSceneData.h"
#include "Uuid.h"

class QQmlContext;
class QQuickView;

// The hub through which the application core notifies the user interface, and through which the
// outliner edits order, grouping, selection and visibility. The core never emits the signals itself;
// it calls the emit functions. The hub lives on the GUI thread: signals emitted elsewhere reach the
// user interface queued on the GUI thread.
class Signaling : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Signaling() override;

    void setContext(QQmlContext* rootContext) { context = rootContext; }
    void setView(QQuickView* window) { view = window; }
    QQuickView* getView() const { return view; }

    // Publishing a list hands the user interface new rows; the rows it had stay untouched until the
    // event loop deletes them. GUI thread only.
    void emitUpdateMatcapsModel(const std::vector<QmlMatcapData>& list);
    void emitUpdateObjectsList(const std::vector<QmlObjectData>& list);
    void emitUpdateScenesList(const std::vector<QmlSceneData>& list);

    void emitFileLoadCompleted(bool success, const QString& path, const QString& sceneId);
    void emitSwitchSceneCompleted(const QString& sceneId);
    void emitAllScenesUnloaded();
    // Texts are UTF-8, rewritten for the active scene and cut at their first NUL byte. Any thread.
    void emitProgressUpdate(unsigned int type, double progress, std::string statusText);
    // The same for the reports of a packing job, rewritten for the job's scene (names, unit), which need
    // not be the one on display.
    void emitProgressUpdate(const uuids::uuid& scene, unsigned int type, double progress, std::string statusText);
    // severity: 0 error, 1 success, 2 update available, 3 warning.
    void emitUserNotification(int severity, std::string message);
    void emitUpdateUVIcons();
    void emitUpdateThumbnails();
    void emitObjectSelectionChanged();
    void emitRequestMapChannelChange(int channel);
    void emitRequestShowBackdrop(bool show);
    void emitSwitchTheme();
    void emitShowFileOpenDialog();
    void emitShowFileSaveDialog();
    void emitViewmodeChanged(bool isGeoMode);
    void emitToggleDashboard();
    void emitToggleOutliner();
    void emitUpdateMatcapsMenu();

signals:
    void fileLoadCompleted(QVariant success, QVariant path, QVariant sceneId);
    void switchSceneCompleted(QVariant sceneId);
    void allScenesUnloaded();
    void progressUpdate(int type, QVariant progress, QVariant statusText);
    void updateUVIcons();
    void updateThumbnails();
    void objectSelectionChanged();
    void requestMapChange(int channel);
    void requestShowBackdrop(bool showBackdrop);
    void userNotification(int severity, QVariant message);
    void switchTheme(int theme);
    void showFileOpenDialog();
    void showFileSaveDialog();
    void viewModeChanged(bool isGeoMode);
    void toggleDashboard();
    void toggleOutliner();
    void enableUnwrapper();
    void updateMatcapsMenu();

public slots:
    QVariant fileExists(const QString& path);
    void moveOutlinerItem(int objectId, int targetId);
    void groupOutlinerItem(int objectId, int parentId);
    void sortOutlinerItems();
    void invertSelection();
    void shiftSelect(int objectId, int shiftPartnerId);
    void selectModified(int channel);
    void hideSelected();
    void hideUnselected();
    void unhideAll();

private:
    template <typename Row>
    void publish(std::vector<std::unique_ptr<Row>>& rows, const std::vector<Row>& list, const char* name);
    QString rewriteForUser(std::string text) const;
    QString rewriteForUser(const uuids::uuid& scene, std::string text) const;

    QQmlContext* context = nullptr;
    QQuickView* view = nullptr;
    std::vector<std::unique_ptr<QmlMatcapData>> matcaps;
    std::vector<std::unique_ptr<QmlObjectData>> objects;
    std::vector<std::unique_ptr<QmlSceneData>> scenes;
};

// The one hub of the process, alive from static initialisation to exit.
extern Signaling signaling;
