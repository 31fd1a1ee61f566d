// Qt Quick Test runner for the user interface's QML: loads the Tarvolo module from the linked resources in
// the Material style, as the application does. The test files declare the window's names themselves; the
// C++ types the application registers into the module are stood in for by plain items.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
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

// A row object of the scene's object list as the core publishes it: a QObject per row with notifying
// properties.
class TestObjectData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY changed)
    Q_PROPERTY(int groupId MEMBER groupId NOTIFY changed)
    Q_PROPERTY(QString name MEMBER name NOTIFY changed)
    Q_PROPERTY(QString source MEMBER source NOTIFY changed)
    Q_PROPERTY(QString target MEMBER target NOTIFY changed)
    Q_PROPERTY(bool selected MEMBER selected NOTIFY changed)
    Q_PROPERTY(bool hidden MEMBER hidden NOTIFY changed)
    Q_PROPERTY(bool groupFiltered MEMBER groupFiltered NOTIFY changed)
public:
    int id = -1;
    int groupId = -1;
    QString name;
    QString source = QStringLiteral("?");
    QString target = QStringLiteral("?");
    bool selected = false;
    bool hidden = false;
    bool groupFiltered = false;
signals:
    void changed();
};

// A row of the looks list `matcapsModel`: read-only in the core, plain members here.
class TestMatcapData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool ignoreDisplay MEMBER ignoreDisplay CONSTANT)
public:
    QString path;
    QString name;
    bool ignoreDisplay = false;
};

// Publishes a context list the way the core does: a new QList<QObject*> of new row objects each time, the
// old rows deleted only by the event loop.
class TestPublisher : public QObject {
    Q_OBJECT
public:
    explicit TestPublisher(QQmlEngine* engine) : engine(engine) {}

    // rows: objects with the row properties; missing ones keep their defaults.
    Q_INVOKABLE void publishObjects(const QVariantList& rows)
    {
        QList<QObject*> fresh;
        for (const QVariant& row : rows) {
            auto* object = new TestObjectData;
            const QVariantMap values = row.toMap();
            for (auto it = values.begin(); it != values.end(); ++it)
                object->setProperty(it.key().toLatin1().constData(), it.value());
            fresh.append(object);
        }
        replace(fresh);
    }
    // The same rows again, as new objects (what the core does after every change it makes).
    Q_INVOKABLE void republishObjects()
    {
        QList<QObject*> fresh;
        for (QObject* old : current) {
            auto* object = new TestObjectData;
            for (const char* name : {"id", "groupId", "name", "source", "target", "selected", "hidden",
                                     "groupFiltered"})
                object->setProperty(name, old->property(name));
            fresh.append(object);
        }
        replace(fresh);
    }

    // The looks list: rows with path, name and ignoreDisplay.
    Q_INVOKABLE void publishMatcaps(const QVariantList& rows)
    {
        QList<QObject*> fresh;
        for (const QVariant& row : rows) {
            auto* look = new TestMatcapData;
            const QVariantMap values = row.toMap();
            look->path = values.value(QStringLiteral("path")).toString();
            look->name = values.value(QStringLiteral("name")).toString();
            look->ignoreDisplay = values.value(QStringLiteral("ignoreDisplay")).toBool();
            QQmlEngine::setObjectOwnership(look, QQmlEngine::CppOwnership);
            fresh.append(look);
        }
        engine->rootContext()->setContextProperty(QStringLiteral("matcapsModel"), QVariant::fromValue(fresh));
        for (QObject* old : currentMatcaps)
            old->deleteLater();
        currentMatcaps = fresh;
    }

private:
    void replace(const QList<QObject*>& fresh)
    {
        for (QObject* object : fresh)
            QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        engine->rootContext()->setContextProperty(QStringLiteral("objectsModel"), QVariant::fromValue(fresh));
        for (QObject* old : current)
            old->deleteLater();
        current = fresh;
    }

    QQmlEngine* engine;
    QList<QObject*> current;
    QList<QObject*> currentMatcaps;
};

// Real pointer input through the X server (xdotool), for what synthesized events cannot drive: platform
// drags run their own event loop and take only the system's pointer.
class TestPointer : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool available() const
    {
        return QGuiApplication::platformName() == QLatin1String("xcb")
               && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }
    // Runs one xdotool command chain in the background ("mousemove", "100", "200", "sleep", "0.2", ...), so
    // that the test's event loop keeps running while it plays.
    Q_INVOKABLE bool play(const QStringList& arguments) const
    {
        return QProcess::startDetached(QStringLiteral("xdotool"), arguments);
    }
};

// Takes the web and mail addresses that Qt.openUrlExternally hands to the system, so that tests see them
// and no browser starts. Tests reach it as `OpenedUrls`.
class TestUrlHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList urls MEMBER urls NOTIFY urlsChanged)
public:
    TestUrlHandler()
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    Q_INVOKABLE void clear()
    {
        urls.clear();
        emit urlsChanged();
    }
public slots:
    void open(const QUrl& url)
    {
        urls.append(url.toString());
        emit urlsChanged();
    }
signals:
    void urlsChanged();

private:
    QStringList urls;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { QQuickStyle::setStyle("Material"); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath("qrc:/");
        // The module's qmldir has no plugin line, so C++ types join the same URI: here the recording stand-in
        // serves as the viewport item wherever a component declares one.
        qmlRegisterType(QUrl::fromLocalFile(QStringLiteral(QUENNIX_UI_TEST_DIR "/mocks/CoreRendererMock.qml")),
                        "Tarvolo", 1, 0, "Renderer");
        auto* images = new GeneratedImagesFake; // owned by the engine
        engine->addImageProvider("generatedImage", images);
        engine->rootContext()->setContextProperty("generatedImages", images);
        engine->rootContext()->setContextProperty(QStringLiteral("objectsModel"), QVariant::fromValue(QList<QObject*>()));
        engine->rootContext()->setContextProperty(QStringLiteral("matcapsModel"), QVariant::fromValue(QList<QObject*>()));
        qmlRegisterSingletonInstance("QuennixTest", 1, 0, "Publisher", new TestPublisher(engine));
        qmlRegisterSingletonInstance("QuennixTest", 1, 0, "SystemPointer", new TestPointer);
        qmlRegisterSingletonInstance("QuennixTest", 1, 0, "OpenedUrls", new TestUrlHandler);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(quennix_ui, Setup)

#include "QmlTestMain.moc"
