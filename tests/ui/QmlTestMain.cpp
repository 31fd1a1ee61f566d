// Qt Quick Test runner for the user interface's QML: loads the Tarvolo module from the linked resources in
// the Material style, as the application does. The test files declare the window's names themselves; the
// C++ types the application registers into the module are stood in for by plain items.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtQuickTest>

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
    }
};

QUICK_TEST_MAIN_WITH_SETUP(quennix_ui, Setup)

#include "QmlTestMain.moc"
