#pragma once
// One recognition at a time, off the UI thread, for a window: Start hands the
// picture to a worker, Progress reports the percentage, Finished brings the words
// back on the thread that owns the task. Cancel stops the work soon; a task that is
// destroyed cancels and waits for its worker.

#include "ocr/OcrEngine.h"

#include <QObject>

#include <atomic>
#include <thread>

class TOcrTask : public QObject {
    Q_OBJECT
public:
    explicit TOcrTask(TOcrEngine& engine, QObject* parent = nullptr);
    ~TOcrTask() override;

    // Starts reading picture (a copy is kept); false while a reading still runs.
    bool Start(const QImage& picture, const QStringList& languages,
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

    TOcrEngine& FEngine;
    std::thread FWorker;
    std::atomic_bool FCancel{false};
    bool FRunning = false;
};
