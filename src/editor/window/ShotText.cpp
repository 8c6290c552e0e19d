/*
 * Reads the text of a shot picture in one of two ways: in the background through a task, or at
 * once on the calling thread. Both ways use an engine that Engine() makes on first need if none
 * was given. Start turns the picture into a grey copy kept in FGrey and stores the callback, and
 * the task's Finished signal later consumes that callback. It also turns sensitive findings into
 * cover rectangles and a short report.
 */
#include "editor/window/ShotText.h"

#include "ocr/OcrTask.h"

#include <algorithm>
#include <utility>

TShotTextReader::TShotTextReader(QObject* parent) : QObject(parent) {
    FTask = std::make_unique<TOcrTask>();
    connect(FTask.get(), &TOcrTask::Progress, this, [this](int percent) {
        if (OnStatus && FTask->Running())
            OnStatus(QStringLiteral("Reading text... %1 %").arg(percent));
    });
    connect(FTask.get(), &TOcrTask::Finished, this,
            [this](const TOcrResult& result, const QString& error) {
                // The callback is moved out before anything is reported, so it runs at most once,
                // and a Start called from inside OnStatus or done keeps its own new callback.
                TDone done = std::exchange(FDone, {});
                QString status;
                if (result.FCancelled)
                    status = QStringLiteral("Cancelled");
                else if (!error.isEmpty())
                    status = error;
                // A successful reading sends an empty status, which clears the shown text; done
                // runs only in that case.
                if (OnStatus) OnStatus(status);
                if (status.isEmpty() && done) done(result);
            });
}

TShotTextReader::~TShotTextReader() = default;

void TShotTextReader::SetEngine(TSharedOcrEngine engine) {
    FEngine = std::move(engine);
}

TOcrEngine& TShotTextReader::Engine() {
    if (!FEngine) FEngine = MakeOcrEngine();
    return *FEngine;
}

bool TShotTextReader::Start(const Bitmap32& picture, const QStringList& languages, TDone done) {
    if (FTask->Running()) return false;
    // Makes sure FEngine is set before it is handed to the task.
    Engine();
    // Only the grey goes to the worker: a quarter of the picture's size, in memory that
    // served the last reading.
    ToGrey(ReadingView(picture), FGrey);
    FDone = std::move(done);
    if (!FTask->Start(FEngine, FGrey, UsableOcrLanguages(languages))) return false;
    if (OnStatus) OnStatus(QStringLiteral("Reading text..."));
    return true;
}

TOcrResult TShotTextReader::ReadNow(const Bitmap32& picture, const QStringList& languages,
                                    QString& error) {
    TOcrEngine& engine = Engine();
    TOcrResult result = engine.Recognize(ReadingView(picture), UsableOcrLanguages(languages));
    // An empty word list counts as a failure and takes the engine's last error; any words at all
    // give an empty error.
    error = result.FWords.empty() ? engine.LastError() : QString();
    return result;
}

void TShotTextReader::Cancel() {
    FTask->Cancel();
}

bool TShotTextReader::Running() const {
    return FTask->Running();
}

std::vector<QRect> RedactionRects(const std::vector<TSensitiveFinding>& findings,
                                  const QRect& bounds, int margin) {
    std::vector<QRect> rects;
    for (const TSensitiveFinding& finding : findings)
        for (const QRect& r : finding.FRects) {
            // With margin 2, a 20x8 rect at (10,10) becomes 24x12 at (8,8) before clipping; a rect
            // lying wholly outside bounds clips to empty and is dropped.
            const QRect grown = r.adjusted(-margin, -margin, margin, margin).intersected(bounds);
            if (!grown.isEmpty()) rects.push_back(grown);
        }
    return rects;
}

QString RedactedReport(int items) {
    if (items == 0) return QStringLiteral("No sensitive text found");
    if (items == 1) return QStringLiteral("1 item redacted");
    return QStringLiteral("%1 items redacted").arg(items);
}
