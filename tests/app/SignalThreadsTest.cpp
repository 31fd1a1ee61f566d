/*
 * Lets a worker thread emit progress reports while the GUI thread keeps switching the active
 * scene, then joins the worker and processes events to check that the reports were queued and
 * delivered on the GUI thread.
 */
#include <ActiveSceneState.h>
#include <Signaling.h>

#include "SceneFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

TEST(SignalHubThreads, SignalsFromAWorkerThreadArriveQueuedOnTheGuiThread)
{
    const uuids::uuid scene = scenetest::makeScene(1);
    QObject receiver;
    std::vector<QThread*> threads;
    QStringList texts;
    // Passing receiver as the context ties the lambda to the GUI thread; without it the lambda
    // would run directly on the worker.
    QObject::connect(&signaling, &Signaling::progressUpdate, &receiver,
                     [&](int, const QVariant&, const QVariant& text) {
                         threads.push_back(QThread::currentThread());
                         texts << text.toString();
                     });

    // The worker rewrites its texts against the active scene while the GUI thread switches scenes.
    constexpr int reports = 200;
    std::atomic<bool> started = false;
    std::thread worker([&] {
        started = true;
        for (int i = 0; i < reports; ++i)
            signaling.emitProgressUpdate(2, 0.5, "Object 0: step");
    });
    // Waits until the worker runs, so that the two loops can overlap.
    while (!started)
        std::this_thread::yield();
    for (int i = 0; i < reports; ++i)
        ActiveSceneState::get().setActiveSceneId(i % 2 ? scene : uuids::uuid());
    worker.join();
    ActiveSceneState::get().setActiveSceneId(scene);

    EXPECT_TRUE(threads.empty()) << "nothing is delivered on the worker thread";
    QCoreApplication::processEvents();
    ASSERT_EQ(threads.size(), static_cast<std::size_t>(reports));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    // What stands before the colon depends on the scene active at that report, so just the ending
    // is checked.
    for (const QString& text : texts)
        EXPECT_TRUE(text.endsWith(": step")) << text.toStdString();
    ActiveSceneState::get().setActiveSceneId(uuids::uuid());
    SceneStorage::get().discardScene(scene);
}

} // namespace
