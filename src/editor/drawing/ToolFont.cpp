#include "editor/drawing/ToolFont.h"

#include "core/FontStyles.h"
#include "editor/drawing/GPDraw.h"

#include <cmath>

#include <QFontDialog>

void StoreFont(const TToolFont& font, QString& name, TFontStyles& style, int& size) {
    name = font.Name;
    style = font.Style;
    size = font.Size;
}

QFont MakeToolFont(const TToolFont& font) {
    return MakeGPFont(font.Name, font.Size, font.Style);
}

namespace {
// Each style the user left as the dialog showed it keeps its stored value: the shown
// family may lack a style (no bold face), which the dialog then shows as off.
TFontStyles CarriedStyles(TFontStyles stored, TFontStyles shown, TFontStyles chosen) {
    TFontStyles result;
    for (const TFontStyle s : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                               TFontStyle::fsStrikeOut})
        result.Set(s, chosen.Contains(s) == shown.Contains(s) ? stored.Contains(s)
                                                              : chosen.Contains(s));
    return result;
}

int PointSize(const QFont& f) {
    return f.pointSize() > 0 ? f.pointSize() : int(std::lround(f.pixelSize() * 72.0 / 96.0));
}
} // namespace

bool ExecuteFontDialog(QWidget* parent, TToolFont& font) {
    // The dialog lists installed families only: it is shown the one that stands in for
    // the stored name, which is kept unless the user picks another family.
    QFont preset(InstalledFontFamily(font.Name));
    preset.setPointSize(std::max(1, font.Size));
    ApplyFontStyles(preset, font.Style);

    QFontDialog dialog(preset, parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.setOption(QFontDialog::ScalableFonts);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted) return false;

    const QFont chosen = dialog.selectedFont();
    if (chosen.family() != shown.family()) font.Name = chosen.family();
    font.Style = CarriedStyles(font.Style, FontStylesOf(shown), FontStylesOf(chosen));
    if (PointSize(chosen) != PointSize(shown)) font.Size = PointSize(chosen);
    return true;
}
