#pragma once
// One recognition at a time, off the UI thread, for a window: Start hands the
// picture to a worker, Progress reports the percentage, Finished brings the words
// back on the thread that owns the task. Cancel stops the work soon; a task that is
// destroyed cancels and waits for its worker. The worker and the engine's threads run
// with a lower share of the cores than the UI thread, whose frames come first.

#include "ocr/OcrEngine.h"

#include <QObject>

#include <atomic>
#include <thread>

class TOcrTask : public QObject {
    Q_OBJECT
public:
    explicit TOcrTask(QObject* parent = nullptr);
    ~TOcrTask() override;

    // Starts reading picture with engine, which the worker keeps alive until it is
    // done; false while a reading still runs. The worker shares picture rather than
    // copying it (a copy of a large shot costs the UI thread a frame): picture must own
    // its pixels, not view someone else's memory; writes to the caller's copies of it
    // then go to pixels of their own.
    bool Start(TSharedOcrEngine engine, const QImage& picture, const QStringList& languages,
               const TOcrPrepareOptions& options = {});
    void Cancel();
    bool Running() const { return FRunning; }

signals:
    void Progress(int percent);
    // Also sent after Cancel, with FCancelled set and the words read by then; error is
    // empty unless nothing could be read.
    void Finished(const TOcrResult& result, const QString& error);

private:
    void Join();

    std::thread FWorker;
    std::atomic_bool FCancel{false};
    bool FRunning = false;
};
