#include "ocr/OcrTask.h"

#include <QMetaObject>

TOcrTask::TOcrTask(TOcrEngine& engine, QObject* parent) : QObject(parent), FEngine(engine) {}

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

bool TOcrTask::Start(const QImage& picture, const QStringList& languages,
                     const TOcrPrepareOptions& options) {
    if (FRunning) return false;
    Join(); // the previous worker has already sent its result
    FCancel = false;
    FRunning = true;
    const QImage copy = picture.copy();
    FWorker = std::thread([this, copy, languages, options] {
        auto progress = [this](int percent) {
            QMetaObject::invokeMethod(
                this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
        };
        TOcrResult result = FEngine.Recognize(copy, languages, options, progress, &FCancel);
        const QString error = result.FWords.empty() ? FEngine.LastError() : QString();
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
