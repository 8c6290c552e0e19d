#pragma once
// A small annotation object and view host for the editor's tests: a filled
// rectangle (or, with points, a thick line) with a frame that edits its colour.

#include "core/UConfiguration.h"
#include "editor/frames/ToolFrame.h"
#include "editor/view/ToolHost.h"
#include "editor/tools/UToolBase.h"

#include <QObject>
#include <QPainter>
#include <QSlider>
#include <QWidget>

class TTestTool;

class TTestToolFrame : public TToolFrame {
public:
    explicit TTestToolFrame(QWidget* panel);
    TTestTool* FTool = nullptr;
    QSlider* tkAlpha;
};

class TTestTool : public TToolBase {
public:
    explicit TTestTool(TConfiguration& config, TToolKind kind = TToolKind::tkShape)
        : TToolBase(config), FKind(kind) {
        FColor = config.ShapeToolFillColor;
        FShadowEnable = config.ShapeToolShadowEnable;
    }
    const TToolDescriptor& Descriptor() const override { return *FindTool(FKind); }
    int SequenceNumber() const override { return FNumber; }
    void SetSequenceNumber(int n) override {
        FNumber = n;
        PrepareBitmap();
    }
    void PrepareBitmap() override {
        ++Renders;
        TToolBase::PrepareBitmap();
        if (FPoints.size() == 2) {
            // A thick line from point 0 to point 1, transparent around it.
            const TFloatRect& l = Location();
            QImage view = Bitmap().View();
            QPainter p(&view);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(FColor), 6));
            p.drawLine(QPointF(FPoints[0].X - l.Left, FPoints[0].Y - l.Top),
                       QPointF(FPoints[1].X - l.Left, FPoints[1].Y - l.Top));
        } else {
            Bitmap().Clear(FColor);
        }
        if (!GetIgnoreShadow()) PrepareShadow();
    }
    // The arrow's placement: the points' box grown by 40.
    void CalculateLocation() {
        SetLocation(
            {std::min(FPoints[0].X, FPoints[1].X) - 40, std::min(FPoints[0].Y, FPoints[1].Y) - 40,
             std::max(FPoints[0].X, FPoints[1].X) + 40, std::max(FPoints[0].Y, FPoints[1].Y) + 40});
    }
    void ShowProp() override;
    void SetColor(TColor32 c) { ChangeStyle(FColor, c, &Config().ShapeToolFillColor); }

    TColor32 FColor = 0;
    int FNumber = 0;
    QString FContent; // not style: never copied
    int Renders = 0;

protected:
    std::unique_ptr<TToolBase> CreateLike() const override {
        return std::make_unique<TTestTool>(Config(), FKind);
    }
    bool* ShadowDefault() override { return &Config().ShapeToolShadowEnable; }
    void CopyStyleTo(TToolBase& other) const override {
        TToolBase::CopyStyleTo(other);
        static_cast<TTestTool&>(other).FColor = FColor;
    }

private:
    TToolKind FKind;
};

inline TTestToolFrame::TTestToolFrame(QWidget* panel)
    : TToolFrame(panel), tkAlpha(new QSlider(this)) {
    tkAlpha->setRange(0, 255);
    connect(tkAlpha, &QSlider::valueChanged, this, [this](int v) {
        if (Filling()) return;
        FTool->SetColor((FTool->FColor & 0x00FFFFFF) | (TColor32(v) << 24));
    });
}

inline void TTestTool::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TTestToolFrame(nullptr);
    frame->FTool = this;
    ShowFrame(frame);
    {
        TToolFrame::TFillGuard guard(*frame);
        frame->tkAlpha->setValue(int(FColor >> 24));
    }
    PropShown();
}

// A view stand-in: the panel, the shadow rule and the shot picture.
class TTestHost : public QObject, public TToolHost {
public:
    QWidget* PropertiesPanel() const override { return Panel; }
    bool IgnoresShadowOf(const TToolBase* o) const override { return o == Ignored; }
    const Bitmap32& ShotBitmap() const override { return Shot; }
    void UpdateSelLayer() override {}

    QWidget* Panel = nullptr;
    const TToolBase* Ignored = nullptr;
    Bitmap32 Shot;
};
