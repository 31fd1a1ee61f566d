// Qt Quick Test runner for the user interface's QML: loads the Tarvolo module from the linked resources in
// the Material style, as the application does. The test files declare the window's names themselves.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { QQuickStyle::setStyle("Material"); }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath("qrc:/"); }
};

QUICK_TEST_MAIN_WITH_SETUP(quennix_ui, Setup)

#include "QmlTestMain.moc"
