#pragma once
// TColorBtn: the colour chooser button of the option pages and the editor's property
// frames. Its face shows the selected colour as a swatch, an icon of what the colour
// is for and a drop-down arrow. A press opens the drop-down (TColorBtnFrame): the
// palette, the system colour dialog, "Transparent" when allowed, and the screen colour
// picker. Whenever the drop-down closes the button raises OnColorSelected, chosen or
// not; the owner then reads SelectedColor.

#include "controls/ColorBtnFace.h"
#include "gfx/PaintBox32.h"

#include <functional>

class TColorBtnFrame;
class TColorDropDown;
class TColorPickOverlay;
class TFrame;

class TColorBtn : public TPaintBox32 {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TColorBtn* sender)>;

    explicit TColorBtn(QWidget* parent = nullptr);
    ~TColorBtn() override;

    // A TColor (0x00BBGGRR), or clNone for transparent. Setting it repaints.
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor color);
    TColorBtnStyle Style() const { return FStyle; }
    void SetStyle(TColorBtnStyle style);
    bool UltraFlat() const { return FUltraFlat; }
    void SetUltraFlat(bool flat);
    // The drop-down is open (pressed look).
    bool Down() const { return FDown; }
    // Offers "Transparent" in the drop-down and draws clNone as transparent.
    bool AllowTransparent() const { return FAllowTransparent; }
    void SetAllowTransparent(bool allow);
    // The tool tip (shown while ShowHint is on) and the accessible name.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    void SetShowHint(bool show);

    // Raised whenever the drop-down closes.
    TNotifyEvent OnColorSelected;

    // The parts a test or the accessibility layer works with.
    TColorDropDown* ColorForm() const { return FColorForm; }
    TColorBtnFrame* ColorFrame() const { return FColorFrame; }
    TColorPickOverlay* PickForm() const { return FPickForm; }
    bool PickMode() const;

    // The frame's actions: take the preview colour and close; switch pick mode after
    // the pick button changed; run the system colour dialog.
    void OnColorButtonClick();
    void OnCFPickButtonClick();
    void OnCFCustomButtonClick();
    // Closes the drop-down and raises OnColorSelected, at once or from the event loop
    // (nothing while picking or closed).
    void CloseDropDown(bool notifyLater = false);

protected:
    void DoPaintBuffer() override;
    void MouseDown(const TMouseArgs& args) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenDropDown();
    void StopPick();
    void DropDownKeyDown(QKeyEvent* event);
    TFrame* FrameAncestor() const;
    TColor32 ParentColor() const;

    TColor FSelectedColor = 0;
    bool FDown = false;
    Bitmap32 FGlyph; // the composed face
    TColorBtnStyle FStyle = TColorBtnStyle::csFill;
    TColorDropDown* FColorForm = nullptr;
    TColorBtnFrame* FColorFrame = nullptr;
    TColorPickOverlay* FPickForm = nullptr;
    bool FUltraFlat = false;
    bool FAllowTransparent = false;
    bool FOpen = false;          // the drop-down is shown
    bool FDialogRunning = false; // the system colour dialog is open over the drop-down
    QString FHint;
    bool FShowHint = true;
};
