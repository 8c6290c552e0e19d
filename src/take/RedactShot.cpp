/*
 * Covers sensitive text in a shot in place. The OCR engine reads the shot, FindSensitive picks the
 * findings, and RedactionRects turns them into rectangles clipped to the shot. Each rectangle is
 * rendered into a scratch bitmap and copied back into the shot row by row.
 */
#include "take/RedactShot.h"

#include "editor/window/ShotText.h"

#include <cstring>

TRedaction RedactionOf(const TRedactionDefaults& defaults, int passes) {
    TRedaction redaction;
    redaction.Style = defaults.Style;
    redaction.BlockSize = defaults.BlockSize;
    redaction.SolidColor = defaults.SolidColor;
    redaction.Passes = passes;
    return redaction;
}

int RedactSensitiveText(Bitmap32& shot, TOcrEngine& engine, const QStringList& languages,
                        const TRedaction& redaction, QString& error) {
    // Read where it lies: no copy of the shot.
    const TOcrResult text =
        engine.Recognize(ReadingView(shot), UsableOcrLanguages(languages));
    // The engine's error is reported only when no word was read; otherwise error is cleared.
    error = text.FWords.empty() ? engine.LastError() : QString();
    const std::vector<TSensitiveFinding> findings = FindSensitive(text);
    const std::vector<QRect> rects =
        RedactionRects(findings, QRect(0, 0, shot.Width(), shot.Height()));
    Bitmap32 patch;
    for (const QRect& r : rects) {
        // QRect's right and bottom are inclusive, so 1 is added. For example, QRect(10, 20, 5, 3)
        // has right 14, giving Right 15 and width 5.
        const TRect area{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        RenderRedactedArea(shot, area, redaction, patch);
        for (int y = 0; y < area.Height(); ++y)
            std::memcpy(shot.ScanLine(area.Top + y) + area.Left, patch.ScanLine(y),
                        std::size_t(area.Width()) * sizeof(TColor32));
    }
    // With no rectangle, 0 is returned even if findings exist, because nothing was covered.
    return rects.empty() ? 0 : int(findings.size());
}
