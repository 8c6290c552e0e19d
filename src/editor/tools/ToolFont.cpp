/*
 * Bridges a tool's font record and Qt: copying its fields out, building the drawing font, and
 * editing it in Qt's font dialog.
 */
#include "editor/tools/ToolFont.h"

#include "core/FontStyles.h"
#include "editor/tools/GPDraw.h"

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

bool ExecuteFontDialog(QWidget* parent, TToolFont& font) {
    QFont preset(font.Name);
    // setPointSize needs a positive size, so a zero or negative size opens the dialog at 1.
    preset.setPointSize(std::max(1, font.Size));
    ApplyFontStyles(preset, font.Style);

    QFontDialog dialog(preset, parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.setOption(QFontDialog::ScalableFonts);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // On cancel the font record is left as it was.
    if (dialog.exec() != QDialog::Accepted) return false;

    const QFont chosen = dialog.selectedFont();
    font.Name = chosen.family();
    font.Style = FontStylesOf(chosen);
    // A font chosen by pixel size reports no point size; pixels then convert at 96 per inch, e.g.
    // 16 px gives 12.
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize()
                                       : int(std::lround(chosen.pixelSize() * 72.0 / 96.0));
    return true;
}
