#pragma once
// TToolBtn: the flat picture button. It shows a picture with alpha (another one while
// hovered or down, and one while disabled) and an optional caption, a raised frame
// while hovered and a sunken one while down. The group index makes it a push button
// (-1), a toggle (a group of its own) or one of a radio set among its siblings.
// Tab reaches it; with the focus it shows a frame, and Space or Enter press it as a
// click does.

#include "gfx/PaintBox32.h"

#include <functional>

class TToolBtn : public TPaintBox32 {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TToolBtn* sender)>;

    explicit TToolBtn(QWidget* parent = nullptr);

    // Pictures are copied; each is drawn blended, merged over the background, at its
    // own pixel size in the device-pixel buffer.
    const Bitmap32& Glyph() const { return FGlyph; }
    void SetGlyph(const Bitmap32& glyph);
    const Bitmap32& HotGlyph() const { return FHotGlyph; }
    void SetHotGlyph(const Bitmap32& glyph);
    const Bitmap32& DisableGlyph() const { return FDisableGlyph; }
    void SetDisableGlyph(const Bitmap32& glyph);
    // Loads the named picture of the control glyph set at the button's pixel scale as
    // the normal picture, and a faded grey copy as the disabled one.
    void LoadGlyphs(const QString& name, int logicalSize = 16);

    bool Down() const { return FDown; }
    // Repaints and, for a grouped button that is down, releases its group. No click.
    void SetDown(bool down);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index) { FGroupIndex = index; }
    bool UltraFlat() const { return FUltraFlat; }
    void SetUltraFlat(bool flat);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allow) { FAllowAllUp = allow; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // The tool tip (shown only while ShowHint is on) and the accessible name.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    void SetShowHint(bool show);

    // The caption as shown in the given width: unchanged when it fits, else shortened
    // from the end and followed by "..."; empty when not even "..." fits.
    static QString FitCaption(const QString& caption, const QFont& font, int available);

    // What a left click does: down, up and OnClick (a toggle changes its state).
    void Click();

    // Raised once for every left or middle release of a press on the button.
    TNotifyEvent OnClick;
    // When set, the second press of a double click raises this instead: the button's
    // state is left as the first click made it and that press's release is no click.
    TNotifyEvent OnDblClick;
    // A number the owner may keep with the button.
    int Tag = 0;

    // Layout constants, in logical pixels.
    static constexpr int kMargin = 5;       // picture and caption margin
    static constexpr int kCaptionGap = 5;   // between picture and caption
    static constexpr int kRightReserve = 5; // right of the caption
    static constexpr int kPressedOffset = 1;
    static constexpr int kFrameContrast = 20;
    static constexpr int kLighten = 20;

protected:
    void DoPaintBuffer() override;
    void MouseDown(const TMouseArgs& args) override;
    void MouseUp(const TMouseArgs& args) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReleaseGroup();
    TColor32 ParentColor() const;
    void PaintCaption(int d, int glyphWidth);

    Bitmap32 FGlyph;
    Bitmap32 FHotGlyph;
    Bitmap32 FDisableGlyph;
    bool FDown = false;
    bool FDoublePress = false; // the press in progress is a double click's second
    int FGroupIndex = -1;
    bool FUltraFlat = false;
    bool FAllowAllUp = true;
    QString FCaption;
    QString FHint;
    bool FShowHint = true;
};
