#pragma once
// Recognition with Tesseract. The engine keeps a small pool of recognisers, one per
// worker, created on first use and kept for later pictures (loading the language
// data is the slow part). A picture is cut into bands that the workers read in
// parallel; progress goes to a callback and a flag cancels the work.

#include "ocr/OcrPrepare.h"
#include "ocr/OcrResult.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The folder holding the language data, or empty when none is installed.
QString OcrDataPath();
// The installed languages ("eng", "deu", ...), without the orientation data.
QStringList InstalledOcrLanguages();
// The installed ones of the wanted languages, in their order; "eng" (when
// installed) when none of them is.
QStringList UsableOcrLanguages(const QStringList& wanted);

class TOcrEngine {
public:
    // workers: threads reading bands in parallel (at least 1).
    explicit TOcrEngine(int workers);
    ~TOcrEngine();
    TOcrEngine(const TOcrEngine&) = delete;
    TOcrEngine& operator=(const TOcrEngine&) = delete;

    using TProgress = std::function<void(int percent)>;

    // Reads the picture. Blocks; safe to call from any thread, one call at a time per
    // engine is what the pool is sized for. progress (may be empty) is called from
    // the workers with a rising percentage; when cancel becomes true the work stops
    // soon and the result, marked FCancelled, holds what was read by then. When no
    // language can be loaded the result is empty and LastError() says why.
    TOcrResult Recognize(const QImage& picture, const QStringList& languages,
                         const TOcrPrepareOptions& options = {}, const TProgress& progress = {},
                         const std::atomic_bool* cancel = nullptr);

    int Workers() const { return FWorkers; }
    QString LastError() const;
    // How often a recogniser has loaded language data: once per worker and language
    // set while the engine is kept.
    int Loads() const;

private:
    struct TSlot;
    std::unique_ptr<TSlot> Borrow(const QString& languages);
    void GiveBack(std::unique_ptr<TSlot> slot);

    int FWorkers;
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TSlot>> FIdle;
    QString FLastError;
    int FLoads = 0;
};

// An engine the program's readings share (the editor's and the pipeline's): whoever
// still reads keeps it alive.
using TSharedOcrEngine = std::shared_ptr<TOcrEngine>;
// An engine with a worker per core, up to four. Making it is cheap: the language data
// loads on its first reading.
TSharedOcrEngine MakeOcrEngine();
