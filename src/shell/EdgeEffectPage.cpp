/*
 * Builds the Edge Effect option page. Its controls write the edge effect settings into the shared
 * configuration and redraw a preview after each change. The preview copies the sample given to
 * SetSample, applies the effect using a copy of the configuration with the effect forced on, and
 * hands the result to the preview box. Load sets FLoading while it pushes the stored values into
 * the controls, so the change handlers skip their redraws, and then redraws once at the end.
 */
#include "shell/EdgeEffectPage.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "enhance/EdgeEffect.h"
#include "shell/OptionPageKit.h"
#include "shell/PreviewBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

using namespace optionpage;

namespace {

// Index i ties together the glyph, hint, button and side, so this order (top, right, bottom, left)
// must match kGlyphs, kHints and SideButtons.
constexpr TEdgeEffectSide kSides[] = {TEdgeEffectSide::edgTop, TEdgeEffectSide::edgRight,
                                      TEdgeEffectSide::edgBottom, TEdgeEffectSide::edgLeft};

} // namespace

TEdgeEffectPage::TEdgeEffectPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), FConfig(AConfig) {
    gbSides = AddGroup(this, QRect(kLeft, 6, 134, 58), QStringLiteral("  Sides  "));
    static const char* const kGlyphs[] = {"side-top", "side-right", "side-bottom", "side-left"};
    static const char* const kHints[] = {"Top", "Right", "Bottom", "Left"};
    // Pointers to the member pointers let the loop below fill in all four buttons.
    TToolBtn** buttons[] = {&btEdgTop, &btEdgRight, &btEdgBottom, &btEdgLeft};
    // Buttons sit 29 px apart starting at x = 10; the third one (i = 2) lands at 10 + 2 * 29 = 68.
    for (int i = 0; i < 4; ++i) {
        // Each its own group with all-up allowed: four independent toggles.
        *buttons[i] = AddToolBtn(gbSides, 10 + i * 29, 24, QString::fromLatin1(kGlyphs[i]),
                                 QString::fromLatin1(kHints[i]), i + 1, true);
        (*buttons[i])->OnClick = [this, i](TToolBtn* AButton) {
            // The side is switched on or off to match whether the button is down after the click.
            FConfig.EdgeEffectSides.Set(kSides[i], AButton->Down());
            UpdateEdgeEffectPreview();
        };
    }

    clbEdgBackground = AddColorBtn(this, kLeft + 150, 30, 0, QStringLiteral("Background Color"),
                                   [this](TColor AColor) {
                                       FConfig.EdgeEfffectBackground = AColor;
                                       UpdateEdgeEffectPreview();
                                   });
    tkEdgTornEdge = AddTrackBar(this, kLeft, 100, 300, 50, QStringLiteral("Depth"));
    lbTornEdge = AddCaption(this, kLeft, 80, QStringLiteral("Torn Edge"), tkEdgTornEdge);
    lbDepth = AddLabel(this, kLeft + 306, 103, QString());
    tkEdgBorderSize = AddTrackBar(this, kLeft, 156, 300, 10, QStringLiteral("Border Size"));
    lbBorderSizeCaption =
        AddCaption(this, kLeft, 136, QStringLiteral("Border Size"), tkEdgBorderSize);
    lbBorderSize = AddLabel(this, kLeft + 306, 159, QString());
    clbEdgBorder = AddColorBtn(this, kLeft + 350, 153, 1, QStringLiteral("Border Color"),
                               [this](TColor AColor) {
                                   FConfig.EdgeEfffectBorderColor = AColor;
                                   UpdateEdgeEffectPreview();
                               });
    ckEdgShadow = AddCheck(this, kLeft, 196, QStringLiteral("Drop Shadow"));

    AddSeparator(this, 348, 420);
    imgEdgeEffect = new TPreviewBox(this);
    imgEdgeEffect->setGeometry(4, 354, 420, 134);

    // One handler both stores the depth and updates the percent label next to the slider before
    // redrawing.
    connect(tkEdgTornEdge, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.EdgeEfffectTornEdge = AValue;
        ShowValue(lbDepth, AValue, QStringLiteral("%"));
        UpdateEdgeEffectPreview();
    });
    // Same pattern as the depth slider, with the value shown in pixels.
    connect(tkEdgBorderSize, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.EdgeEfffectBorderSize = AValue;
        ShowValue(lbBorderSize, AValue, QStringLiteral(" px"));
        UpdateEdgeEffectPreview();
    });
    BindCheck(ckEdgShadow, FConfig.EdgeEfffectShadow, [this] { UpdateEdgeEffectPreview(); });
}

// Does not redraw by itself: the new sample only appears at the next UpdateEdgeEffectPreview, for
// example from Load or any control change.
void TEdgeEffectPage::SetSample(const Bitmap32& ASample) {
    FSample.Assign(ASample);
}

std::array<TToolBtn*, 4> TEdgeEffectPage::SideButtons() const {
    return {btEdgTop, btEdgRight, btEdgBottom, btEdgLeft};
}

void TEdgeEffectPage::Load() {
    // While this is set, every UpdateEdgeEffectPreview that the setters below trigger returns at
    // once, so the preview is drawn only once.
    FLoading = true;
    const std::array<TToolBtn*, 4> sides = SideButtons();
    for (int i = 0; i < 4; ++i)
        sides[i]->SetDown(FConfig.EdgeEffectSides.Contains(kSides[i]));
    clbEdgBackground->SetSelectedColor(FConfig.EdgeEfffectBackground);
    clbEdgBorder->SetSelectedColor(FConfig.EdgeEfffectBorderColor);
    // The stored values are read first because setValue runs the slider handlers, which write into
    // these same fields. If a slider clamps a value to its range, the handler stores the clamped
    // value, and the writes below put the stored one back.
    const int torn = FConfig.EdgeEfffectTornEdge;
    const int border = FConfig.EdgeEfffectBorderSize;
    tkEdgTornEdge->setValue(torn);
    tkEdgBorderSize->setValue(border);
    // The handlers ran only for a changed value; the labels follow in any case.
    FConfig.EdgeEfffectTornEdge = torn;
    FConfig.EdgeEfffectBorderSize = border;
    ShowValue(lbDepth, torn, QStringLiteral("%"));
    ShowValue(lbBorderSize, border, QStringLiteral(" px"));
    ckEdgShadow->setChecked(FConfig.EdgeEfffectShadow);
    FLoading = false;
    // The single redraw for the whole load, made after FLoading has been cleared.
    UpdateEdgeEffectPreview();
}

// The sample with the effect as a shot would get it: the margins are shown even
// while the effect is switched off in the tree.
void TEdgeEffectPage::UpdateEdgeEffectPreview() {
    // Skips redraws while Load is still setting the controls.
    if (FLoading) return;
    Bitmap32& picture = imgEdgeEffect->Picture();
    // The preview starts again from the plain sample each time, so effects never build up on top
    // of each other.
    picture.Assign(FSample);
    // A copy, so that forcing ehEdgeEffect on for the preview leaves the user's own Enhance
    // setting unchanged.
    TConfiguration config = FConfig;
    config.Enhance.Set(TEnhanceStyle::ehEdgeEffect, true);
    ApplyEdgeEffect(picture, config);
    picture.SetDrawMode(TDrawMode::dmBlend);
    imgEdgeEffect->Changed();
}
