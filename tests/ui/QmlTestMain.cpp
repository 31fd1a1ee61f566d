// Qt Quick Test runner for the user interface's QML: loads the Tarvolo module from the linked resources in
// the Material style, as the application does. The test files declare the window's names themselves; the
// C++ types the application registers into the module are stood in for by plain items.
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtQuickTest>

// Stand-in for the viewport's "generatedImage" provider: serves the images a test puts in by image id
// ("<scene id>/icon"), an empty image for any other id. Tests reach it as `generatedImages`.
class GeneratedImagesFake : public QQuickImageProvider {
    Q_OBJECT
public:
    GeneratedImagesFake() : QQuickImageProvider(QQuickImageProvider::Image) {}

    Q_INVOKABLE void setImage(const QString& id, const QColor& colour, int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        QMutexLocker lock(&mutex);
        images.insert(id, image);
    }
    Q_INVOKABLE void clear()
    {
        QMutexLocker lock(&mutex);
        images.clear();
        requests = 0;
    }
    Q_INVOKABLE int requestCount()
    {
        QMutexLocker lock(&mutex);
        return requests;
    }

    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        QMutexLocker lock(&mutex);
        ++requests;
        const QImage image = images.value(id.section('?', 0, 0));
        if (size)
            *size = image.size();
        return image;
    }

private:
    QMutex mutex;
    QHash<QString, QImage> images;
    int requests = 0;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { QQuickStyle::setStyle("Material"); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath("qrc:/");
        // The module's qmldir has no plugin line, so C++ types join the same URI: here a bare item stands in
        // for the viewport item.
        qmlRegisterType<QQuickItem>("Tarvolo", 1, 0, "Renderer");
        auto* images = new GeneratedImagesFake; // owned by the engine
        engine->addImageProvider("generatedImage", images);
        engine->rootContext()->setContextProperty("generatedImages", images);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(quennix_ui, Setup)

#include "QmlTestMain.moc"
