#pragma once
// TShotTextReader: the editor window's reading of the text in its shot. The engine is
// made on the first reading and kept with the window (loading the language data is the
// slow part); one reading runs at a time, off the UI thread, and reports its progress
// and its words back on the UI thread. The rectangles to cover for Redact Sensitive are
// made here too, from the findings, a little larger than the words so that no edge of a
// glyph stays outside.

#include "ocr/OcrEngine.h"
#include "ocr/SensitiveFinder.h"

#include <QObject>

#include <functional>
#include <memory>

class TOcrTask;

class TShotTextReader : public QObject {
    Q_OBJECT
public:
    explicit TShotTextReader(QObject* parent = nullptr);
    ~TShotTextReader() override;

    using TDone = std::function<void(const TOcrResult& result)>;

    // Starts reading picture; done gets the words unless the reading was cancelled or
    // failed (OnStatus tells why). False, and nothing started, while a reading runs.
    bool Start(const QImage& picture, const QStringList& languages, TDone done);
    // Reads picture on the calling thread (blocks); error says why nothing was read.
    TOcrResult ReadNow(const QImage& picture, const QStringList& languages, QString& error);
    void Cancel();
    bool Running() const;

    // "Reading text... 40 %", "Cancelled", an error; empty when done.
    std::function<void(const QString& text)> OnStatus;

private:
    TOcrEngine& Engine();

    std::unique_ptr<TOcrEngine> FEngine;
    std::unique_ptr<TOcrTask> FTask; // goes before the engine its worker uses
    TDone FDone;
};

// The rectangles to cover for the findings, grown by margin pixels on each side and
// clipped to bounds (picture pixels).
std::vector<QRect> RedactionRects(const std::vector<TSensitiveFinding>& findings,
                                  const QRect& bounds, int margin = 2);

// "3 items redacted", "1 item redacted", "No sensitive text found".
QString RedactedReport(int items);
