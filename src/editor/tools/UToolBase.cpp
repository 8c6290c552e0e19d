/*
 * Shared behaviour of annotation objects: both bitmaps blend when drawn, the shadow is a blurred
 * silhouette of the object's bitmap extended ShadowMargin pixels out, Paint draws the shadow and
 * then the object, and the host view is found through the owner of the layer collection.
 */
#include "editor/tools/UToolBase.h"

#include "editor/view/ToolHost.h"
#include "enhance/BlurBitmap.h"
#include "gfx/LayerCollection.h"
#include "gfx/StretchDraw.h"

#include <typeinfo>

#include <QObject>

TToolBase::TToolBase() {
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    FShadow.SetDrawMode(TDrawMode::dmBlend);
    SetMouseEvents(true);
    SetScaled(true);
}

TToolBase::~TToolBase() = default;

TToolHost* TToolBase::GetHost() const {
    // Null when the object is in no collection or that collection's owner is not a host view.
    return LayerCollection() ? dynamic_cast<TToolHost*>(LayerCollection()->Owner()) : nullptr;
}

bool TToolBase::GetIgnoreShadow() const {
    const TToolHost* host = GetHost();
    return host && host->IgnoresShadowOf(this);
}

void TToolBase::PrepareBitmap() {
    const TFloatRect& l = Location();
    Bitmap().SetSize(RoundHalfEven(l.Right - l.Left), RoundHalfEven(l.Bottom - l.Top));
    Bitmap().Clear(0);
}

void TToolBase::PrepareShadow() {
    if (!FShadowEnable) return;
    const Bitmap32& b = Bitmap();
    // The margin goes on each side, e.g. a 40 x 20 object gets a 50 x 30 shadow.
    FShadow.SetSize(b.Width() + 2 * ShadowMargin, b.Height() + 2 * ShadowMargin);
    FShadow.Clear(0);
    // The silhouette: the shadow colour with the object's own alpha.
    const TColor32 rgb = FShadowColor & 0x00FFFFFF;
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* s = b.ScanLine(y);
        TColor32* d = FShadow.ScanLine(y + ShadowMargin) + ShadowMargin;
        for (int x = 0, n = b.Width(); x < n; ++x)
            if (const TColor32 a = s[x] & 0xFF000000) d[x] = a | rgb;
    }
    BlurBitmap(FShadow, FShadowSize, 2);
    Changed();
}

void TToolBase::DrawOut(const TFloatRect& dragRect, TFloatPoint) {
    SetLocation(dragRect);
}

void TToolBase::DrawOutMove(const TFloatRect& dragRect, TFloatPoint to) {
    // Changed before and after repaints both the old area and the re-rendered one; the selection
    // frame follows the new location in between.
    Changed();
    DrawOut(dragRect, to);
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
    PrepareBitmap();
    Changed();
}

void TToolBase::StyleApplied() {
    // Sizes may have changed the object's reach (arrow heads, markers, cursors).
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
}

std::vector<TStyleChange> TToolBase::ApplyToAll() {
    std::vector<TStyleChange> changes;
    TLayerCollection* layers = LayerCollection();
    if (!layers) return changes;
    const std::any style = StyleValue();
    ForEachObject(*layers, [&](TToolBase& other, int) {
        // typeid compares exact classes, so objects of a derived class or another tool are
        // skipped.
        if (&other == this || typeid(other) != typeid(*this)) return;
        std::any before = other.StyleValue();
        // Only objects whose style actually changed are recorded, with their old value.
        if (other.SetStyleValue(style)) changes.push_back({&other, std::move(before), style});
    });
    return changes;
}

TRect TToolBase::ShadowRect() const {
    const double o = FShadowOffset;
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
    // The shadow rectangle is widened by one pixel on each side before the union.
    return UnionRect(own, {s.Left - 1, s.Top - 1, s.Right + 1, s.Bottom + 1});
}
