/*
 * Base of the annotation objects. Each renders into its layer bitmap, which is sized to its
 * location. When enabled, a drop shadow is built from that bitmap's alpha, blurred, and painted
 * before the picture. The host is found through the owner of the layer collection, and it decides
 * whether the shadow is ignored and supplies the properties panel. PrepareShadow reads the current
 * bitmap, so it reflects whatever the picture held when it was called.
 */
#include "editor/UToolBase.h"

#include "editor/ToolFrame.h"
#include "editor/ToolHost.h"
#include "enhance/BlurBitmap.h"
#include "gfx/LayerCollection.h"
#include "gfx/StretchDraw.h"

#include <typeinfo>

TToolBase::TToolBase(TConfiguration& config) : FConfig(config) {
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    FShadow.SetDrawMode(TDrawMode::dmBlend);
    SetMouseEvents(true);
    SetScaled(true);
}

TToolBase::~TToolBase() = default;

TToolHost* TToolBase::GetHost() const {
    // Null when the layer is outside a collection or the collection's owner is no TToolHost. Every
    // caller here checks for that.
    return LayerCollection() ? dynamic_cast<TToolHost*>(LayerCollection()->Owner()) : nullptr;
}

bool TToolBase::GetIgnoreShadow() const {
    const TToolHost* host = GetHost();
    return host && host->IgnoresShadowOf(this);
}

void TToolBase::PrepareBitmap() {
    const TFloatRect& l = Location();
    // Rounds half to even, so a width of 10.5 gives 10 and 11.5 gives 12.
    Bitmap().SetSize(RoundHalfEven(l.Right - l.Left), RoundHalfEven(l.Bottom - l.Top));
    Bitmap().Clear(0);
}

void TToolBase::PrepareShadow() {
    if (!FShadowEnable) return;
    const Bitmap32& b = Bitmap();
    // A ShadowMargin border on every side gives the blur room to spread beyond the silhouette.
    FShadow.SetSize(b.Width() + 2 * ShadowMargin, b.Height() + 2 * ShadowMargin);
    FShadow.Clear(0);
    // The silhouette: the shadow colour with the object's own alpha.
    const TColor32 rgb = FShadowColor & 0x00FFFFFF;
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* s = b.ScanLine(y);
        // Rows and columns are offset by the margin, so the silhouette sits inside that border.
        // Only pixels with nonzero alpha are written, keeping that alpha; all others stay cleared.
        TColor32* d = FShadow.ScanLine(y + ShadowMargin) + ShadowMargin;
        for (int x = 0, n = b.Width(); x < n; ++x)
            if (const TColor32 a = s[x] & 0xFF000000) d[x] = a | rgb;
    }
    BlurBitmap(FShadow, FShadowSize, 2);
    Changed();
}

void TToolBase::ShowProp() {
    if (const TToolHost* host = GetHost()) ClearPropertiesPanel(host->PropertiesPanel());
}

void TToolBase::ShowFrame(TToolFrame* frame) {
    FProp = frame;
    frame->Init();
    if (const TToolHost* host = GetHost()) frame->setParent(host->PropertiesPanel());
}

void TToolBase::PropShown() const {
    if (!FProp) return;
    FProp->show();
    FProp->repaint();
}

void TToolBase::SetShadowEnable(bool on) {
    Changed(); // the old shadow
    FShadowEnable = on;
    // The picture does not depend on the flag: only the shadow is rebuilt.
    if (on && !GetIgnoreShadow()) PrepareShadow();
    // The second Changed covers the new shadow's extent.
    Changed();
    // The flag is also stored as the tool's default whenever ShadowDefault supplies a place for
    // it.
    if (bool* stored = ShadowDefault()) *stored = on;
}

void TToolBase::CopyStyleTo(TToolBase& other) const {
    other.FShadowEnable = FShadowEnable;
}

void TToolBase::ApplyToAll() {
    TLayerCollection* layers = LayerCollection();
    if (!layers) return;
    for (int i = 0; i < layers->Count(); ++i) {
        auto* other = dynamic_cast<TToolBase*>(layers->Items(i));
        // Requires the exact same dynamic class: a subclass or base-class object is skipped, and
        // so is this object itself.
        if (!other || other == this || typeid(*other) != typeid(*this)) continue;
        CopyStyleTo(*other);
        other->PrepareBitmap();
        other->Changed();
    }
}

TRect TToolBase::ShadowRect() const {
    const double o = FShadowOffset;
    // Inflated by the margin to match the shadow bitmap's border, then shifted by the offset on
    // both axes. With location 10,10,50,30, margin 4 and offset 3: 6,6,54,34, then 9,9,57,37
    // before adjustment.
    return GetAdjustedRect(Location().Inflated(ShadowMargin).Translated(o, o)).Rounded();
}

void TToolBase::Paint(Bitmap32& buffer, const TRect& clip) {
    if (FShadowEnable && !FShadow.Empty() && !GetIgnoreShadow())
        StretchDraw(FShadow, buffer, ShadowRect(), clip);
    PaintBitmap(buffer, clip);
}

std::optional<TRect> TToolBase::PaintBounds() const {
    const TRect own = *TBitmapLayer::PaintBounds();
    if (!FShadowEnable || FShadow.Empty()) return own;
    const TRect s = ShadowRect();
    // The one-pixel pad around the shadow keeps the rounded edges inside the repainted area.
    return UnionRect(own, {s.Left - 1, s.Top - 1, s.Right + 1, s.Bottom + 1});
}
