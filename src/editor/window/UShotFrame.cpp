/*
 * Builds and drives the properties panel shown for the shot itself: a background-colour button, an
 * include-cursor toggle, and eight small buttons around a grey square that move the capture
 * rectangle's edges. A step reloads the shot from the screen image with the changed rectangle.
 * Holding a button arms Timer1; after its single 180 ms shot it starts Timer2, which repeats the
 * held tag every 10 ms until release. Steps between the first one and FinishSteps form one
 * press-and-hold, reported once through OnStepsDone. Colour and cursor changes go to the shot and
 * to their callbacks, except while Fill holds the filling guard.
 */
#include "editor/window/UShotFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/window/CaptureStep.h"
#include "editor/view/UShot.h"
#include "editor/frames/FrameControls.h"
#include "platform/UScreenGrab.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {

// A capture-area button: reports its press and release besides its click.
class TRepeatBtn : public TToolBtn {
public:
    using TToolBtn::TToolBtn;
    // Raised on a left press after the base handler, and on a left release before it.
    std::function<void()> OnPress;
    std::function<void()> OnRelease;

protected:
    void MouseDown(const TMouseArgs& args) override {
        TToolBtn::MouseDown(args);
        if (args.Button == Qt::LeftButton && OnPress) OnPress();
    }
    void MouseUp(const TMouseArgs& args) override {
        // Calling the release hook first stops the repeat timers before the base handler's click
        // adds its step and FinishSteps ends the press-and-hold.
        if (args.Button == Qt::LeftButton && OnRelease) OnRelease();
        TToolBtn::MouseUp(args); // the click: one more step
    }
};

// Geometry is in panel1's coordinates; Tag is the edge step passed to Step and the ToolBtn index.
struct TStepButton {
    int Tag;
    int X, Y;
    const char* Glyph;
    const char* Hint;
};
// The tags 1 to 8 each appear once, so every ToolBtn slot from 1 to 8 is filled. Each edge has its
// out and in button on the same axis, e.g. the top edge at y 1 and 17 above the square at 15, and
// the bottom edge at 45 and 61 below it.
constexpr TStepButton kStepButtons[] = {
    {6, 32, 1, "nudge-up", "Top Edge Out"},     {5, 32, 17, "nudge-down", "Top Edge In"},
    {1, 32, 45, "nudge-up", "Bottom Edge In"},  {2, 32, 61, "nudge-down", "Bottom Edge Out"},
    {8, 2, 31, "nudge-left", "Left Edge Out"},  {7, 18, 31, "nudge-right", "Left Edge In"},
    {3, 46, 31, "nudge-left", "Right Edge In"}, {4, 62, 31, "nudge-right", "Right Edge Out"},
};

} // namespace

TShotFrame::TShotFrame(QWidget* panel, TShot* shot, const TShotSource& source)
    : TToolFrame(panel), FShot(shot), FSource(source), Timer1(new QTimer(this)),
      Timer2(new QTimer(this)) {
    Timer1->setInterval(180);
    Timer1->setSingleShot(true);
    Timer2->setInterval(10);
    // The delay only starts the fast timer, which is not single-shot, so it keeps stepping every
    // 10 ms until StopRepeat.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer2->start(); });
    // FRepeatTag is read at each tick, so StartRepeat with another tag switches the repeated edge.
    connect(Timer2, &QTimer::timeout, this, [this] { Step(FRepeatTag); });

    auto* panel3 = new QWidget(this);
    panel3->setGeometry(0, 0, 113, 97);
    clbBackgroundColor = framectl::MakeColorButton(panel3, QStringLiteral("Background Color"),
                                                   TColorBtnStyle::csFill);
    clbBackgroundColor->move(4, 3);
    clbBackgroundColor->OnColorSelected = [this](TColorBtn*) { clbBackgroundColorColorSelected(); };
    btCursor = framectl::MakeButton(panel3, QStringLiteral("cursor"),
                                    QStringLiteral("Include Cursor"), 1, true);
    btCursor->setToolTip(QStringLiteral("Include Cursor (C)")); // the view's key
    btCursor->setFixedSize(28, 25);
    btCursor->move(71, 3);
    btCursor->OnClick = [this](TToolBtn*) { btCursorClick(); };
    // Where the desktop gives no cursor of its own, the button says why instead.
    if (const QString why = CursorUnavailableText(); !why.isEmpty()) {
        btCursor->setEnabled(false);
        btCursor->SetHint(QStringLiteral("Include Cursor: ") + why);
    }
    auto* bevel = new QFrame(panel3);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(108, 2, 2, 80);

    auto* panel1 = new QFrame(this);
    panel1->setGeometry(116, 2, 82, 80);
    panel1->setFrameShape(QFrame::StyledPanel);
    panel1->setAutoFillBackground(true);
    QPalette pal = panel1->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel1->setPalette(pal);
    auto* shape1 = new QFrame(panel1);
    shape1->setGeometry(16, 15, 45, 45);
    shape1->setFrameShape(QFrame::Box);
    shape1->setAutoFillBackground(true);
    QPalette facePal = shape1->palette();
    facePal.setColor(QPalette::Window, shape1->palette().color(QPalette::Button));
    shape1->setPalette(facePal);
    // Slot 0 has no button; slots 1 to 8 are filled by tag in the loop.
    ToolBtn[0] = nullptr;
    for (const TStepButton& b : kStepButtons) {
        auto* btn = new TRepeatBtn(panel1);
        btn->setGeometry(b.X, b.Y, 14, 14);
        btn->LoadGlyphs(QString::fromLatin1(b.Glyph), 12);
        btn->SetHint(QString::fromLatin1(b.Hint));
        btn->SetUltraFlat(true);
        btn->Tag = b.Tag;
        // The handlers capture the tag by value, one set per button.
        const int tag = b.Tag;
        btn->OnPress = [this, tag] { ButtonDown(tag); };
        btn->OnRelease = [this, tag] { ButtonUp(tag); };
        btn->OnClick = [this, tag](TToolBtn*) {
            Step(tag);
            FinishSteps();
        };
        ToolBtn[tag] = btn;
    }
    auto* label1 = new QLabel(QStringLiteral("Re-adjust capture area pixel by pixel."), this);
    label1->move(208, 4);
    setMinimumSize(460, 85);
}

void TShotFrame::Fill() {
    // While the guard lives, Filling() is true, so any handler that setting the controls raises
    // returns early and records no change.
    TFillGuard guard(*this);
    clbBackgroundColor->SetSelectedColor(FShot->BackgroundColor());
    btCursor->SetDown(FShot->CursorVisible());
}

bool TShotFrame::Step(int tag) {
    // Without the screen image, the capture rectangle or the shot target, nothing can be reloaded,
    // and the step does nothing.
    if (!FSource.Screen || !FSource.CaptureRect || !FSource.Shot) return false;
    // The rectangle at the first step of a press-and-hold is kept even when that step does not
    // move it, so FinishSteps compares against where the hold began.
    if (!FInSteps) {
        FInSteps = true;
        FStepsStart = *FSource.CaptureRect;
    }
    const TCaptureStep s = StepCaptureArea(tag, *FSource.CaptureRect, FSource.Screen->Width(),
                                           FSource.Screen->Height());
    // An edge that did not move leaves the shot, its scroll position and its layers untouched.
    if (!s.Moved) return false;
    // The shot is rebuilt from the screen image with the new rectangle, and then scrolled and its
    // layers shifted by the step's offsets.
    FShot->LoadImage(*FSource.Screen, *FSource.CaptureRect, *FSource.Shot);
    FShot->ScrollToCenter(s.ScrollX, s.ScrollY);
    FShot->TranslateLayers(s.TranslateX, s.TranslateY);
    return true;
}

void TShotFrame::StartRepeat(int tag) {
    FRepeatTag = tag;
    // Timer2 is stopped first, so a new press always waits the full 180 ms before fast repeating
    // starts.
    Timer2->stop();
    Timer1->start();
}

void TShotFrame::StopRepeat() {
    Timer1->stop();
    Timer2->stop();
}

bool TShotFrame::Repeating() const {
    return Timer1->isActive() || Timer2->isActive();
}

void TShotFrame::ButtonDown(int tag) {
    StartRepeat(tag);
}

void TShotFrame::ButtonUp(int) {
    StopRepeat();
}

void TShotFrame::FinishSteps() {
    if (!FInSteps) return;
    FInSteps = false;
    // A hold that ends where it began, e.g. steps that hit a limit, raises no OnStepsDone.
    if (OnStepsDone && FStepsStart != *FSource.CaptureRect)
        OnStepsDone(FStepsStart, *FSource.CaptureRect);
}

void TShotFrame::btCursorClick() {
    if (Filling()) return;
    // The button's down state after the click is the new visibility; the view is then told it
    // changed.
    FShot->SetCursorVisible(btCursor->Down());
    FShot->View()->Changed();
    if (OnCursorVisibleChanged) OnCursorVisibleChanged(btCursor->Down());
}

void TShotFrame::clbBackgroundColorColorSelected() {
    if (Filling()) return;
    const TColor before = FShot->BackgroundColor();
    const TColor after = clbBackgroundColor->SelectedColor();
    // Picking the colour already set is ignored, so no before-and-after pair is reported for it.
    if (before == after) return;
    FShot->SetBackgroundColor(after);
    if (OnBackgroundChanged) OnBackgroundChanged(before, after);
}
