/*
 * Reads and writes the redaction tool's defaults through TKeyedSettings under the BlurTool keys.
 * The style is stored by name through the kStyleNames table in both directions, the block size as
 * a limited integer, and the solid colour as a hex name. Read starts from the struct's defaults
 * and overwrites each one only when its key holds a usable value.
 */
#include "core/RedactionDefaults.h"

#include <QColor>

namespace {
const QString kStyle = QStringLiteral("BlurTool/Style");
const QString kBlockSize = QStringLiteral("BlurTool/BlockSize");
const QString kSolidColor = QStringLiteral("BlurTool/SolidColor");

struct TStyleName {
    TRedactStyle Style;
    const char* Name;
};
constexpr TStyleName kStyleNames[] = {{TRedactStyle::rsBlur, "Blur"},
                                      {TRedactStyle::rsPixelate, "Pixelate"},
                                      {TRedactStyle::rsSolid, "Solid"}};
} // namespace

TRedactionDefaults ReadRedactionDefaults(const TKeyedSettings& settings) {
    TRedactionDefaults d;
    // Names match case-insensitively after trimming, so " pixelate " selects rsPixelate; an
    // unknown or missing name leaves the default style.
    const QString style = settings.Text(kStyle, QString()).trimmed();
    for (const TStyleName& s : kStyleNames)
        if (style.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0) d.Style = s.Style;
    d.BlockSize = settings.Int(kBlockSize, d.BlockSize, kMinPixelBlock, kMaxPixelBlock);
    const QString colour = settings.Text(kSolidColor, QString()).trimmed();
    // Only seven-character valid names pass, so "#RGB" and "#AARRGGBB" forms are refused; alpha is
    // forced to 0xFF so the stored colour stays opaque.
    if (colour.size() == 7 && QColor::isValidColorName(colour))
        d.SolidColor = 0xFF000000u | (QColor::fromString(colour).rgb() & 0xFFFFFFu);
    return d;
}

void WriteRedactionDefaults(const TRedactionDefaults& defaults, TKeyedSettings& settings) {
    // A style with no table entry writes no Style key.
    for (const TStyleName& s : kStyleNames)
        if (s.Style == defaults.Style) settings.SetText(kStyle, QLatin1String(s.Name));
    settings.SetInt(kBlockSize, defaults.BlockSize);
    // The alpha byte is dropped, so the key always holds "#rrggbb".
    settings.SetText(kSolidColor,
                     QColor::fromRgb(defaults.SolidColor & 0xFFFFFFu).name(QColor::HexRgb));
}
