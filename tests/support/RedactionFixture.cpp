/*
 * Builds a test picture of secret values and the means to redraw any one of them. For each of
 * three font families at four pixel sizes it lays out the three labelled lines and records each
 * value's font, colours, baseline and padded area as a TSecretLine. It then sizes one image to the
 * whole layout and paints every label and value into it. Values are painted only through
 * DrawValue, so RenderSecretArea, which redraws a single area with another text, paints it the
 * same way as the full picture. OneDigitVariants supplies alternative texts to render in an area
 * for comparison.
 */
#include "support/RedactionFixture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
struct TLabelled {
    const char* Label;
    const char* Value;
};
constexpr TLabelled kLines[] = {{"Account number:", "4929 1234 5678 9012"},
                                {"E-mail:", "jane.doe42@example.com"},
                                {"Password:", "Tr0ub4dor&3"}};
constexpr int kSizes[] = {11, 14, 17, 20};
constexpr int kMargin = 12;
constexpr int kPad = 3; // around a value, inside its area

QFont FixtureFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Fills the area with paper and clips the text to it, so a substituted value wider than the area
// never paints outside the box a redaction covers; offset moves area and baseline together.
void DrawValue(QPainter& p, const TSecretLine& line, const QString& value, QPoint offset) {
    p.fillRect(line.Area.translated(offset), line.Paper);
    p.setFont(line.Font);
    p.setPen(line.Ink);
    p.setClipRect(line.Area.translated(offset));
    p.drawText(line.Baseline + offset, value);
    // Clipping is switched off because the same painter next draws a label, which lies outside
    // this area.
    p.setClipping(false);
}
} // namespace

std::vector<QString> RedactionFixtureFamilies() {
    return {"DejaVu Sans", "Nimbus Roman", "DejaVu Sans Mono"};
}

TRedactionFixture RenderRedactionFixture(bool dark) {
    const QColor paper = dark ? QColor(0x24, 0x24, 0x24) : QColor(0xF6, 0xF5, 0xF4);
    const QColor ink = dark ? QColor(0xDE, 0xDD, 0xDA) : QColor(0x2E, 0x34, 0x36);
    TRedactionFixture fixture;
    std::vector<std::pair<QString, QPoint>> labels;
    int y = kMargin;
    int width = 0;
    for (const QString& family : RedactionFixtureFamilies())
        for (int size : kSizes) {
            const QFont font = FixtureFont(family, size);
            const QFontMetrics fm(font);
            int labelWidth = 0;
            for (const TLabelled& l : kLines)
                labelWidth = std::max(labelWidth, fm.horizontalAdvance(l.Label));
            // Values start two space widths past the widest label of this font, so all three
            // values of a block share one column.
            const int valueX = kMargin + labelWidth + fm.horizontalAdvance("  ");
            for (const TLabelled& l : kLines) {
                TSecretLine line;
                line.Value = l.Value;
                line.Font = font;
                line.Ink = ink;
                line.Paper = paper;
                // The box is the font height plus kPad above and below; a font 17 pixels high
                // gives 23 rows, and the next line starts 2 rows below that.
                const int lineHeight = fm.height() + 2 * kPad;
                line.Baseline = QPoint(valueX, y + kPad + fm.ascent());
                line.Area =
                    QRect(valueX - kPad, y, fm.horizontalAdvance(l.Value) + 2 * kPad, lineHeight);
                // Labels are kept aside, index for index with Secrets, because the picture can
                // only be created once the total width and height are known.
                labels.push_back({l.Label, QPoint(kMargin, line.Baseline.y())});
                // right() is inclusive in QRect, so right() + 1 is the first column past the area,
                // and kMargin is added after it.
                width = std::max(width, line.Area.right() + 1 + kMargin);
                fixture.Secrets.push_back(line);
                y += lineHeight + 2;
            }
            y += size; // a gap between the font blocks
        }
    // The height is the final y, which already holds the gap after the last block, plus the bottom
    // margin.
    fixture.Picture = QImage(width, y + kMargin, QImage::Format_ARGB32);
    fixture.Picture.fill(paper);
    QPainter p(&fixture.Picture);
    for (std::size_t i = 0; i < fixture.Secrets.size(); ++i) {
        const TSecretLine& line = fixture.Secrets[i];
        p.setFont(line.Font);
        p.setPen(ink);
        p.drawText(labels[i].second, labels[i].first);
        DrawValue(p, line, line.Value, QPoint());
    }
    return fixture;
}

QImage RenderSecretArea(const TSecretLine& line, const QString& value) {
    // The image has exactly the area's size. Translating by minus the area's top-left puts the box
    // at the origin with the text at the same place inside it, and DrawValue's fill covers every
    // pixel.
    QImage area(line.Area.size(), QImage::Format_ARGB32);
    QPainter p(&area);
    DrawValue(p, line, value, -line.Area.topLeft());
    return area;
}

std::vector<QString> OneDigitVariants(const QString& value) {
    std::vector<QString> variants;
    for (int i = 0; i < value.size(); ++i) {
        // Only digit positions vary, each to its nine other digits; "a12" gives 18 variants, and a
        // value without digits gives none.
        if (!value[i].isDigit()) continue;
        for (char d = '0'; d <= '9'; ++d) {
            if (QChar(d) == value[i]) continue;
            QString v = value;
            v[i] = QChar(d);
            variants.push_back(v);
        }
    }
    return variants;
}
