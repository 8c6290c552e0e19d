/*
 * Paints and drives the flat picture button. Mouse, key and focus events change FDown or the hover
 * and focus look, then call Invalidate. DoPaintBuffer redraws the whole buffer from the down,
 * hover and enabled states and the three pictures. Grouped siblings stay exclusive through
 * ReleaseGroup, and Click and the keys run the same MouseDown and MouseUp path as the mouse.
 */
#include "controls/ToolBtn.h"

#include "controls/ControlsAccessible.h"
#include "controls/Glyphs.h"

#include <utility>

#include <QKeyEvent>

namespace {
// Adds amount to red, green and blue, saturating; alpha is kept.
TColor32 Lighten(TColor32 c, std::uint32_t amount) {
    using namespace color32;
    // Each channel saturates, so 250 plus 20 gives 255.
    return Make(std::min(RedOf(c) + amount, 255u), std::min(GreenOf(c) + amount, 255u),
                std::min(BlueOf(c) + amount, 255u), AlphaOf(c));
}

void CopyGlyph(Bitmap32& dst, const Bitmap32& src) {
    // The modes are set after the copy, so the stored picture draws blended and merged at full
    // master alpha whatever the source's settings were.
    dst.Assign(src);
    dst.SetDrawMode(TDrawMode::dmBlend);
    dst.SetCombineMode(TCombineMode::cmMerge);
    dst.SetMasterAlpha(255);
}
} // namespace

TToolBtn::TToolBtn(QWidget* parent) : TPaintBox32(parent) {
    InstallControlsAccessibility();
    setFocusPolicy(Qt::TabFocus);
    // The empty pictures get the same draw settings that CopyGlyph gives to later copies.
    for (Bitmap32* g : {&FGlyph, &FHotGlyph, &FDisableGlyph}) {
        g->SetDrawMode(TDrawMode::dmBlend);
        g->SetCombineMode(TCombineMode::cmMerge);
    }
}

void TToolBtn::SetGlyph(const Bitmap32& glyph) {
    CopyGlyph(FGlyph, glyph);
    Invalidate();
}

void TToolBtn::SetHotGlyph(const Bitmap32& glyph) {
    CopyGlyph(FHotGlyph, glyph);
    Invalidate();
}

void TToolBtn::SetDisableGlyph(const Bitmap32& glyph) {
    CopyGlyph(FDisableGlyph, glyph);
    Invalidate();
}

void TToolBtn::LoadGlyphs(const QString& name, int logicalSize) {
    const Bitmap32 glyph = glyphs::LoadGlyph(name, logicalSize, devicePixelRatioF());
    SetGlyph(glyph);
    SetDisableGlyph(glyphs::DisabledCopy(glyph));
}

void TToolBtn::SetDown(bool down) {
    FDown = down;
    Invalidate();
    // Releasing the others calls their SetDown(false), whose own ReleaseGroup returns at once
    // because they are no longer down, so there is no recursion.
    ReleaseGroup();
}

void TToolBtn::SetUltraFlat(bool flat) {
    FUltraFlat = flat;
    Invalidate();
}

void TToolBtn::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    Invalidate();
}

void TToolBtn::SetHint(const QString& hint) {
    FHint = hint;
    setToolTip(FShowHint ? FHint : QString());
}

void TToolBtn::SetShowHint(bool show) {
    FShowHint = show;
    setToolTip(FShowHint ? FHint : QString());
}

void TToolBtn::ReleaseGroup() {
    // Only a grouped button that is down releases anything, and only siblings under the same
    // parent with the same index are touched.
    if (FGroupIndex < 0 || !FDown || !parentWidget()) return;
    for (QObject* child : parentWidget()->children()) {
        auto* other = qobject_cast<TToolBtn*>(child);
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetDown(false);
    }
}

void TToolBtn::MouseDown(const TMouseArgs& args) {
    if (args.Button == Qt::RightButton) return;
    // A double click counts only when OnDblClick is set; otherwise the second press acts as an
    // ordinary one.
    FDoublePress = args.DoubleClick && OnDblClick;
    if (FDoublePress) {
        TPaintBox32::MouseDown(args);
        OnDblClick(this);
        return;
    }
    // A down radio button that cannot be released ignores the press, but its release still raises
    // OnClick.
    if (FGroupIndex >= 0 && FDown && !FAllowAllUp) return;
    // A push button goes down for the press, and a grouped one toggles.
    FDown = FGroupIndex < 0 ? true : !FDown;
    Invalidate();
    ReleaseGroup();
    TPaintBox32::MouseDown(args);
}

void TToolBtn::MouseUp(const TMouseArgs& args) {
    if (args.Button == Qt::RightButton) return;
    if (std::exchange(FDoublePress, false)) {
        TPaintBox32::MouseUp(args);
        return;
    }
    // A push button pops up on release, while a grouped one keeps its toggled state.
    if (FGroupIndex < 0 && FDown) {
        FDown = false;
        Invalidate();
    }
    TPaintBox32::MouseUp(args);
    if (OnClick) OnClick(this);
}

void TToolBtn::Click() {
    TMouseArgs args;
    args.Button = Qt::LeftButton;
    args.X = width() / 2;
    args.Y = height() / 2;
    MouseDown(args);
    args.Buttons = Qt::NoButton;
    MouseUp(args);
}

void TToolBtn::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // An auto-repeated key is accepted but does nothing, so holding Space clicks only once.
        if (!event->isAutoRepeat()) Click();
        event->accept();
        return;
    }
    TPaintBox32::keyPressEvent(event);
}

void TToolBtn::focusInEvent(QFocusEvent* event) {
    TPaintBox32::focusInEvent(event);
    Invalidate();
}

void TToolBtn::focusOutEvent(QFocusEvent* event) {
    TPaintBox32::focusOutEvent(event);
    Invalidate();
}

void TToolBtn::MouseEnter() {
    TPaintBox32::MouseEnter();
    Invalidate();
}

void TToolBtn::MouseLeave() {
    TPaintBox32::MouseLeave();
    Invalidate();
}

TColor32 TToolBtn::ParentColor() const {
    // Without a parent, the button's own background colour is used.
    const QWidget* p = parentWidget() ? parentWidget() : this;
    return p->palette().color(p->backgroundRole()).rgba();
}

void TToolBtn::DoPaintBuffer() {
    Bitmap32& buf = Buffer();
    const int w = buf.Width();
    const int h = buf.Height();
    const TColor32 parent = ParentColor();
    const TColor32 light = Lighten(parent, kLighten);
    // Frames are one logical pixel wide: nested one-pixel frames at higher scales.
    const int frame = std::max(1, Px(1));
    // At scale 2, Px(1) is 2, so two nested one-pixel frames are drawn.
    auto drawFrame = [&](int contrast) {
        for (int i = 0; i < frame; ++i)
            buf.RaiseRectTS({i, i, w - i, h - i}, contrast);
    };

    // A down button gets the lighter fill with a sunken frame (negative contrast); hovering gives
    // the same fill with a raised frame.
    if (isEnabled() && FDown && !FUltraFlat) {
        buf.Clear(light);
        drawFrame(-kFrameContrast);
    } else {
        buf.Clear(parent);
    }
    buf.SetDrawMode(TDrawMode::dmBlend);
    if (!FDown && !FUltraFlat && MouseInControl()) {
        buf.Clear(light);
        drawFrame(kFrameContrast);
    }

    // The picture shifts by the pressed offset while down, except on an ultra-flat button that has
    // a hot picture to show instead.
    const int d = FDown && (!FUltraFlat || FHotGlyph.Empty()) ? Px(kPressedOffset) : 0;
    const Bitmap32* glyph = &FGlyph;
    if (!isEnabled())
        glyph = &FDisableGlyph;
    else if ((MouseInControl() || FDown) && !FHotGlyph.Empty())
        glyph = &FHotGlyph;

    // With a caption, the picture sits at the left margin and the caption follows it; otherwise
    // the picture is centred.
    if (!FCaption.isEmpty()) {
        PaintCaption(d, glyph->Width());
        glyph->DrawTo(buf, d + Px(kMargin), d + (h - glyph->Height()) / 2);
    } else {
        glyph->DrawTo(buf, d + (w - glyph->Width()) / 2, d + (h - glyph->Height()) / 2);
    }
    if (hasFocus()) {
        // The keyboard focus: a frame in the highlight colour inside the edge.
        const TColor32 focus = palette().color(QPalette::Highlight).rgba();
        const int inset = Px(2);
        for (int i = 0; i < frame; ++i)
            buf.FrameRect({inset + i, inset + i, w - inset - i, h - inset - i}, focus);
    }
}

QString TToolBtn::FitCaption(const QString& caption, const QFont& font, int available) {
    if (Bitmap32::TextWidth(caption, font) <= available) return caption;
    const QString ellipsis = QStringLiteral("...");
    QString text = caption;
    // Characters are dropped from the end one at a time until the shortened text plus "..." fits
    // or the text is empty.
    while (!text.isEmpty() && Bitmap32::TextWidth(text + ellipsis, font) > available)
        text.chop(1);
    // Reaching here with an empty text, this tests whether "..." alone fits.
    if (Bitmap32::TextWidth(text + ellipsis, font) > available) return QString();
    return text + ellipsis;
}

void TToolBtn::PaintCaption(int d, int glyphWidth) {
    Bitmap32& buf = Buffer();
    const QFont font = BufferFont(this->font());
    const int a = glyphWidth + Px(kCaptionGap);
    // The caption gets the width left after the pressed offset, the picture, the gap, the left
    // margin and the right reserve.
    const QString text =
        FitCaption(FCaption, font, buf.Width() - (d + a + Px(kMargin) + Px(kRightReserve)));
    const QColor color = palette().color(QPalette::WindowText);
    buf.RenderText(d + a + Px(kMargin), d + (buf.Height() - Bitmap32::TextHeight(text, font)) / 2,
                   text, font, color.rgba());
}
