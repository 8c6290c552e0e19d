#pragma once
// TShotTextReader: the editor window's reading of the text in its shot. It reads with
// the engine it is given (the one the program shares), else with one of its own made
// on the first reading and kept with the window (loading the language data is the
// slow part); one reading runs at a time, off the UI thread, and reports its progress
// and its words back on the UI thread. The rectangles to cover for Redact Sensitive are
// made here too, from the findings, a little larger than the words so that no edge of a
// glyph stays outside.

#include "gfx/Bitmap32.h"
#include "ocr/OcrEngine.h"
#include "ocr/SensitiveFinder.h"

#include <QImage>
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

    // The engine the next readings use; null: one of the reader's own. A reading under
    // way keeps the engine it started with.
    void SetEngine(TSharedOcrEngine engine);

    // Starts reading picture (its grey is taken at once; the picture may change
    // afterwards); done gets the words unless the reading was cancelled or failed
    // (OnStatus tells why). False, and nothing started, while a reading runs.
    bool Start(const Bitmap32& picture, const QStringList& languages, TDone done);
    // Reads picture on the calling thread (blocks); error says why nothing was read.
    TOcrResult ReadNow(const Bitmap32& picture, const QStringList& languages, QString& error);
    void Cancel();
    bool Running() const;

    // "Reading text... 40 %", "Cancelled", an error; empty when done.
    std::function<void(const QString& text)> OnStatus;

private:
    TOcrEngine& Engine();

    TSharedOcrEngine FEngine;
    std::unique_ptr<TOcrTask> FTask;
    TDone FDone;
    // The grey of the last picture read: its memory serves the next reading.
    QImage FGrey;
};

// The rectangles to cover for the findings, grown by margin pixels on each side and
// clipped to bounds (picture pixels).
std::vector<QRect> RedactionRects(const std::vector<TSensitiveFinding>& findings,
                                  const QRect& bounds, int margin = 2);

// "3 items redacted", "1 item redacted", "No sensitive text found".
QString RedactedReport(int items);
