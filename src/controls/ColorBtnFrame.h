#pragma once
// TColorBtnFrame: the content of the colour button's drop-down. The palette, the
// preview swatch, and the buttons for the system colour dialog, "Transparent" (only
// when the button allows it) and the screen colour picker. It shows and marks colours;
// the choosing itself is the button's.

#include "controls/ColorPalette.h"

#include <QWidget>

class TColorBtn;
class TColorPaletteView;
class TColorSwatch;
class TToolBtn;
struct TMouseArgs;

class TColorBtnFrame : public QWidget {
    Q_OBJECT
public:
    explicit TColorBtnFrame(QWidget* parent = nullptr);

    // Design size and places, in logical pixels.
    static constexpr int kWidth = 255, kHeight = 197;
    static constexpr int kPaletteLeft = 1, kPaletteTop = 25;

    void Init(TColorBtn* colorBtn);
    // Marks the selected colour's cell in the palette (none when it is not there).
    void Prepare();

    TColorPaletteView* Image = nullptr;
    TColorSwatch* Shape = nullptr;
    TToolBtn* btCustom = nullptr;
    TToolBtn* btNone = nullptr;
    TToolBtn* btPick = nullptr;

    // The preview swatch's colour.
    TColor PreviewColor() const;
    void SetPreviewColor(TColor color);
    // The highlighted palette cell.
    std::optional<colorpalette::TCell> LastR() const;

    void ImageMouseMove(const TMouseArgs& args);
    void ImageMouseDown(const TMouseArgs& args);
    void btNoneClick();
    void btPickClick();
    void btCustomClick();

private:
    // The hover rule: a cell under (x, y) other than the highlighted one takes the
    // preview and the highlight.
    void HoverAt(int x, int y);
    void ChooseCell(colorpalette::TCell cell);

    TColorBtn* FColorBtn = nullptr;
};
