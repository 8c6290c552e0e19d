#include "editor/window/ShotText.h"

#include "ocr/OcrTask.h"

#include <QThread>

#include <algorithm>
#include <utility>

TShotTextReader::TShotTextReader(QObject* parent) : QObject(parent) {}

TShotTextReader::~TShotTextReader() = default;

TOcrEngine& TShotTextReader::Engine() {
    if (!FEngine) {
        FEngine = std::make_unique<TOcrEngine>(std::clamp(QThread::idealThreadCount(), 1, 4));
        FTask = std::make_unique<TOcrTask>(*FEngine);
        connect(FTask.get(), &TOcrTask::Progress, this, [this](int percent) {
            if (OnStatus && FTask->Running())
                OnStatus(QStringLiteral("Reading text... %1 %").arg(percent));
        });
        connect(FTask.get(), &TOcrTask::Finished, this,
                [this](const TOcrResult& result, const QString& error) {
                    TDone done = std::exchange(FDone, {});
                    QString status;
                    if (result.FCancelled)
                        status = QStringLiteral("Cancelled");
                    else if (!error.isEmpty())
                        status = error;
                    if (OnStatus) OnStatus(status);
                    if (status.isEmpty() && done) done(result);
                });
    }
    return *FEngine;
}

bool TShotTextReader::Start(const QImage& picture, const QStringList& languages, TDone done) {
    Engine();
    if (FTask->Running()) return false;
    FDone = std::move(done);
    if (!FTask->Start(picture, UsableOcrLanguages(languages))) return false;
    if (OnStatus) OnStatus(QStringLiteral("Reading text..."));
    return true;
}

TOcrResult TShotTextReader::ReadNow(const QImage& picture, const QStringList& languages,
                                    QString& error) {
    TOcrEngine& engine = Engine();
    TOcrResult result = engine.Recognize(picture, UsableOcrLanguages(languages));
    error = result.FWords.empty() ? engine.LastError() : QString();
    return result;
}

void TShotTextReader::Cancel() {
    if (FTask) FTask->Cancel();
}

bool TShotTextReader::Running() const {
    return FTask && FTask->Running();
}

std::vector<QRect> RedactionRects(const std::vector<TSensitiveFinding>& findings,
                                  const QRect& bounds, int margin) {
    std::vector<QRect> rects;
    for (const TSensitiveFinding& finding : findings)
        for (const QRect& r : finding.FRects) {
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
