#include <gtest/gtest.h>

#include <ModelFileWorker.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

// The window tests start the window mode themselves (it makes the application object) and read model
// files through this program as their worker, as main does. They run with a
// configuration folder of their own whose preferences switch the update check off, so no test asks
// the network or touches the user's preferences; the first-run slides are already seen, so that they
// cover nothing (a test of the first start writes its own).
int main(int argc, char** argv)
{
    // Model files are read by a child process of this program, as in the application.
    int workerExitCode = 0;
    if (modelworker::runAsModelFileWorker(argc, argv, workerExitCode))
        return workerExitCode;
    testing::InitGoogleTest(&argc, argv);
    // A later start of the application that a test runs as a child process keeps that test's folder and
    // the preferences its earlier start left there.
    const QByteArray sharedConfigHome = qgetenv("QUENNIX_TEST_CONFIG_HOME");
    if (!sharedConfigHome.isEmpty()) {
        qputenv("XDG_CONFIG_HOME", sharedConfigHome);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    // The configuration folder is named after the executable, which is the application name.
    const QString folder = configHome.path() + "/" + QString::fromStdString(std::filesystem::path(argv[0]).filename().string());
    QDir().mkpath(folder);
    QFile preferences(folder + "/Quennix.settings");
    if (!preferences.open(QIODevice::WriteOnly) || preferences.write("{\"updateCheck\":0,\"firstRun\":0}") < 0)
        return 1;
    preferences.close();
    return RUN_ALL_TESTS();
}
