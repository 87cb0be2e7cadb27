#include "ui_kit/kit/drawing_threads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tavrolo::kit {

namespace {

constexpr int helperThreads = 3;

/// Threads of their own, so that a picture never waits behind the app's other work in the
/// global pool.
QThreadPool &drawingPool()
{
    struct Pool
    {
        QThreadPool threads;

        Pool() { threads.setMaxThreadCount(helperThreads); }
    };

    static Pool pool;
    return pool.threads;
}

/// The parts of one picture, taken in turn by whichever thread is free. A helper that starts
/// after all parts are taken only finds none left: the calling thread never waits for a
/// thread busy elsewhere, only for the parts being drawn.
struct Parts
{
    const std::function<void(int)> *draw = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allDrawn;
    int drawn = 0;

    void drawWhileLeft()
    {
        int done = 0;
        for (int part = next++; part < count; part = next++) {
            (*draw)(part);
            ++done;
        }
        if (done == 0)
            return;
        const std::scoped_lock lock(mutex);
        drawn += done;
        if (drawn == count)
            allDrawn.notify_one();
    }
};

} // namespace

int drawingThreads()
{
    // On fewer cores the helpers would only take turns with the calling thread.
    return std::clamp(QThread::idealThreadCount(), 1, helperThreads + 1);
}

void drawInParallel(int count, const std::function<void(int)> &draw)
{
    if (count <= 0)
        return;
    auto parts = std::make_shared<Parts>();
    parts->draw = &draw;
    parts->count = count;
    const int helpers = std::min(drawingThreads() - 1, count - 1);
    for (int i = 0; i < helpers; ++i)
        drawingPool().start([parts] { parts->drawWhileLeft(); });
    parts->drawWhileLeft();
    std::unique_lock lock(parts->mutex);
    parts->allDrawn.wait(lock, [&] { return parts->drawn == parts->count; });
}

} // namespace tavrolo::kit
