/*
 * Runs one upload on a std::thread while a local QEventLoop keeps the calling thread handling
 * events, and reports how it ended. The worker queues progress into the shared record and posts a
 * drain call to the calling thread; uploader texts are collected under the same lock and handed
 * back in ARun.Texts. A cancel reaches the worker in two ways, through the progress callback's out
 * flag and through TUploader::Cancel. Either OnProgress or the 50 ms poll of CancelRequested can
 * start it.
 */
#include "delivery/BackgroundUpload.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int kCancelPollMs = 50;

// What the worker hands to the calling thread.
struct TShared {
    std::mutex Lock;
    std::deque<std::pair<QString, int>> Statuses; // waiting to be shown, in order
    std::vector<std::pair<TUploaderText, QString>> Texts;
    // Set on the calling thread, read by the worker at each progress report.
    std::atomic<bool> Cancel{false};
};

} // namespace

TUploadEnd RunUploadInBackground(TUploader& AUploader, const QStringList& AFiles, int A, int B,
                                 TUploadRun& ARun) {
    auto shared = std::make_shared<TShared>();
    AUploader.SetReport([shared](TUploaderText AKind, const QString& AText) {
        const std::lock_guard<std::mutex> lock(shared->Lock);
        shared->Texts.emplace_back(AKind, AText);
    });
    const auto cancel = [&] {
        shared->Cancel = true;
        AUploader.Cancel();
    };

    QEventLoop loop;
    bool finished = false;
    bool uploaded = false;
    // Posted work dies with this object, so nothing arrives after the return.
    auto context = std::make_unique<QObject>();
    // Takes the whole queue under the lock and calls OnProgress with the lock released, so a slow
    // callback never blocks the worker's next report.
    const auto showStatus = [&] {
        std::deque<std::pair<QString, int>> statuses;
        {
            const std::lock_guard<std::mutex> lock(shared->Lock);
            statuses.swap(shared->Statuses);
        }
        for (const auto& [info, percent] : statuses) {
            bool cancelled = false;
            if (ARun.OnProgress) ARun.OnProgress(info, percent, cancelled);
            if (cancelled) cancel();
        }
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ARun.CancelRequested && ARun.CancelRequested()) cancel();
    });
    poll.start(kCancelPollMs);

    QObject* target = context.get();
    std::thread worker(
        [&AUploader, AFiles, A, B, shared, target, &showStatus, &finished, &uploaded, &loop] {
            const auto progress = [shared, target, &showStatus](const QString& AInfo, int APercent,
                                                                bool& ACancel) {
                bool post = false;
                {
                    const std::lock_guard<std::mutex> lock(shared->Lock);
                    // Only the report that finds the queue empty posts a drain; later ones join
                    // the queue that this drain will empty.
                    post = shared->Statuses.empty(); // else a showing is posted already
                    shared->Statuses.emplace_back(AInfo, APercent);
                }
                if (post) QMetaObject::invokeMethod(target, showStatus, Qt::QueuedConnection);
                ACancel = shared->Cancel;
            };
            const bool ok = AUploader.UploadFiles(AFiles, A, B, progress);
            QMetaObject::invokeMethod(
                target,
                [&, ok] {
                    // Empties statuses queued since the last drain before the result is recorded
                    // and the loop ends.
                    showStatus();
                    uploaded = ok;
                    finished = true;
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
    loop.exec();
    // Reached only when the loop quit without the completion call having run.
    if (!finished) AUploader.Abort(); // the program ends
    worker.join();
    context.reset();
    AUploader.SetReport({});
    // Read without the lock: the worker has been joined and the report callback removed.
    ARun.Texts = std::move(shared->Texts);
    if (!finished) return TUploadEnd::Interrupted;
    return uploaded ? TUploadEnd::Done : TUploadEnd::Failed;
}
