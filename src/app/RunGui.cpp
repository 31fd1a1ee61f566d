#include "StartModes.h"

#include <AppInfo.h>
#include <FileIO.h>
#include <FboInSGRenderer.h>
#include <Logging.h>
#include <QmlImageProvider.h>
#include <QmlObjectData.h>
#include <SettingsGUI.h>
#include <Signaling.h>

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>
#include <QUrl>
#include <QVariant>

#include <string>

namespace {

// The QML module "Tarvolo" is plain resources with a hand-written qmldir; the C++ types join it here.
void registerQmlTypes()
{
    qmlRegisterType<FboInSGRenderer>("Tarvolo", 1, 0, "Renderer");
    qmlRegisterType<QmlObjectData>("Tarvolo", 1, 0, "ObjectData");
}

// The screen under the pointer; the primary screen when the pointer is on none (or there is no pointer).
QScreen* activeScreen()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

int runGui(int argc, char** argv)
{
    // The scene graph renders on the GUI thread, where the viewport item's invokables also touch GL.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    initializeLogger();
    const std::string detailedName = AppInfo::getDetailedAppName();
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(detailedName));
    const QIcon icon(":/Tarvolo/assets/ui-graphics/Quennix.png");
    const std::string rule(80, '=');
    logger->trace("{}", rule);
    logger->trace("{}", detailedName);
    logger->trace("{}", rule);

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);
    // Qt 6.4 picks another style on Linux; the interface is drawn for Material.
    QQuickStyle::setStyle("Material");
    registerQmlTypes();
    // The model-file component plugs its readers and writers into the scene store when it is made;
    // before that a dropped file has no importer.
    FileIO::get();

    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/");
    QQuickView view(&engine, nullptr);
    view.setFlags(Qt::Window);
    view.setIcon(icon);

    QQmlContext* context = view.rootContext();
    context->setContextProperty("signaling", &signaling);
    signaling.setContext(context);
    signaling.setView(&view);
    context->setContextProperty("settingsGui", &settingsGUI);
    engine.addImageProvider("generatedImage", new QmlImageProvider());
    // Filled by the signal hub when it publishes the lists.
    for (const char* model : {"scenesModel", "objectsModel", "matcapsModel"})
        context->setContextProperty(model, QVariant::fromValue<QObject*>(nullptr));
    view.setResizeMode(QQuickView::SizeRootObjectToView);

    QScreen* screen = activeScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QMap<QString, QVariant> initialProperties;
    initialProperties.insert("width", 0.8 * available.width());
    initialProperties.insert("height", 0.8 * available.height());
    view.setInitialProperties(initialProperties);
    logger->trace("Active screen: {} ({}x{})", screen ? screen->name().toStdString() : std::string(),
                  available.width(), available.height());

    view.setSource(QUrl("qrc:///Tarvolo/ui/Viewer.qml"));
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::DirectConnection);
    view.show();
    signaling.emitSwitchTheme();

    const int result = QGuiApplication::exec();
    // The view goes before the engine it was built on; the hub must not point at either afterwards.
    signaling.setView(nullptr);
    signaling.setContext(nullptr);
    return result;
}
