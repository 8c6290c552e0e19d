#include "editor/tools/cursor/UToolCursor.h"

#include "core/UConfiguration.h"
#include "editor/view/ToolHost.h"
#include "editor/tools/cursor/UToolCursorFrame.h"
#include "platform/UScreenGrab.h"

TToolCursor::TToolCursor(TConfiguration& config) : TToolBase(config) {
    FShadowEnable = config.CursorToolShadowEnable;
    FAllowResize = false;
    FShadowColor = 0xFF7F7F7F;
}

void TToolCursor::PrepareBitmap() {
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolCursor::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolCursorFrame(nullptr);
    frame->FCursor = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolCursor::LoadPicture(const Bitmap32& picture) {
    Changed();
    Bitmap().Assign(picture);
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    const TFloatRect& l = Location();
    SetLocation({l.Left, l.Top, l.Left + picture.Width(), l.Top + picture.Height()});
    Changed();
}

void TToolCursor::SetStandardCursor(int number) {
    Bitmap32 picture;
    int hotX = 0, hotY = 0; // the hot spot is not used: the corner stays
    GetScreenCursorImage(number, picture, hotX, hotY);
    // PrepareBitmap rebuilds the shadow; the picture stands for its own property.
    ChangingStyle(this, [&] { LoadPicture(picture); });
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
}

void TToolCursor::CopyStyleTo(TToolBase& other) const {
    TToolBase::CopyStyleTo(other);
    static_cast<TToolCursor&>(other).LoadPicture(Bitmap());
}

bool* TToolCursor::ShadowDefault() {
    return &Config().CursorToolShadowEnable;
}

std::unique_ptr<TToolBase> TToolCursor::CreateLike() const {
    return std::make_unique<TToolCursor>(Config());
}
