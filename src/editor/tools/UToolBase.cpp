#include "editor/tools/UToolBase.h"

#include "editor/frames/ToolFrame.h"
#include "editor/view/ToolHost.h"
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
    Changed();
    DrawOut(dragRect, to);
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
    PrepareBitmap();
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
    if (on != FShadowEnable) {
        std::unique_ptr<TToolBase> before = GetHost() ? StyleSnapshot() : nullptr;
        Changed(); // the old shadow
        FShadowEnable = on;
        // The picture does not depend on the flag: only the shadow is rebuilt.
        if (on && !GetIgnoreShadow()) PrepareShadow();
        Changed();
        if (before) ReportStyleChange(std::move(before), &FShadowEnable);
    }
    if (bool* stored = ShadowDefault()) *stored = on;
}

void TToolBase::CopyStyleTo(TToolBase& other) const {
    other.FShadowEnable = FShadowEnable;
}

void TToolBase::ApplyToAll() {
    TLayerCollection* layers = LayerCollection();
    if (!layers) return;
    std::vector<TStyleChange> changes;
    for (int i = 0; i < layers->Count(); ++i) {
        auto* other = dynamic_cast<TToolBase*>(layers->Items(i));
        if (!other || other == this || typeid(*other) != typeid(*this)) continue;
        changes.push_back({other, other->StyleSnapshot()});
        other->Rerender([&] { CopyStyleTo(*other); });
    }
    TToolHost* host = GetHost();
    if (host && !changes.empty()) host->StyleChanged(std::move(changes), ApplyToAllProperty);
}

std::unique_ptr<TToolBase> TToolBase::StyleSnapshot() const {
    std::unique_ptr<TToolBase> copy = CreateLike();
    CopyStyleTo(*copy);
    return copy;
}

void TToolBase::RestoreStyle(const TToolBase& snapshot) {
    Rerender([&] { snapshot.CopyStyleTo(*this); });
    // Sizes may have changed the object's reach (arrow heads, markers, cursors).
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
}

void TToolBase::ReportStyleChange(std::unique_ptr<TToolBase> before, const void* property) {
    TToolHost* host = GetHost();
    if (!host) return;
    std::vector<TStyleChange> changes;
    changes.push_back({this, std::move(before)});
    // The field's place in the object names the property within its class.
    const auto offset = static_cast<const char*>(property) - reinterpret_cast<const char*>(this);
    host->StyleChanged(std::move(changes), int(offset));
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
    return UnionRect(own, {s.Left - 1, s.Top - 1, s.Right + 1, s.Bottom + 1});
}
