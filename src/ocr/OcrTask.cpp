/*
 * Runs one recognition on a worker thread and reports back through queued calls, so Progress and
 * Finished are emitted on the thread that owns the task. FRunning is cleared only inside the
 * queued Finished call, so Start keeps refusing until the result has been delivered.
 */
#include "ocr/OcrTask.h"

#include "platform/ThreadPriority.h"

#include <QMetaObject>

TOcrTask::TOcrTask(QObject* parent) : QObject(parent) {}

// Cancelling first lets a running engine see FCancel and stop early, rather than the destructor
// waiting through a whole reading.
TOcrTask::~TOcrTask() {
    Cancel();
    Join();
}

void TOcrTask::Join() {
    if (FWorker.joinable()) FWorker.join();
}

void TOcrTask::Cancel() {
    FCancel = true;
}

bool TOcrTask::Start(TSharedOcrEngine engine, const QImage& picture, const QStringList& languages,
                     const TOcrPrepareOptions& options) {
    if (FRunning || !engine) return false;
    Join(); // the previous worker has already sent its result
    FCancel = false;
    FRunning = true;
    FWorker = std::thread([this, engine = std::move(engine), picture = QImage(picture), languages,
                           options]() mutable {
        LowerThisThreadPriority(); // the engine's threads, started from here, inherit it
        auto progress = [this](int percent) {
            QMetaObject::invokeMethod(
                this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
        };
        TOcrResult result = engine->Recognize(picture, languages, options, progress, &FCancel);
        picture = QImage(); // the caller's own again before it hears of the result
        const QString error = result.FWords.empty() ? engine->LastError() : QString();
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result), error] {
                FRunning = false;
                emit Finished(result, error);
            },
            Qt::QueuedConnection);
    });
    return true;
}
