#include <gtest/gtest.h>

#include <Logging.h>

#include <QCoreApplication>
#include <QTemporaryDir>

// The application tests run with the application's logger in place (its sink prints nothing), an event
// loop, and a configuration folder of their own, so no test reads or writes the user's preferences.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QCoreApplication::setApplicationName("Quennix");
    QCoreApplication app(argc, argv);
    initializeLogger();
    return RUN_ALL_TESTS();
}
