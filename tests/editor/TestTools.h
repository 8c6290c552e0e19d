#pragma once
// A small annotation object and view host for the editor's tests: a filled
// rectangle (or, with points, a thick line) with a frame that edits its colour.

#include "core/UConfiguration.h"
#include "editor/frames/StyleTarget.h"
#include "editor/frames/ToolFrame.h"
#include "editor/tools/UToolBase.h"
#include "editor/view/ToolHost.h"

#include <map>

#include <QObject>
#include <QPainter>
#include <QSlider>
#include <QWidget>

// The test object's style: its colour and shadow.
struct TTestStyle {
    TColor32 Color = 0;
    bool Shadow = true;
    friend bool operator==(const TTestStyle&, const TTestStyle&) = default;
};

// A frame with one slider for the colour's alpha.
class TTestToolFrame : public TToolFrame {
public:
    TTestToolFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
        tkAlpha = new QSlider(Qt::Horizontal, this);
        tkAlpha->setRange(0, 255);
        tkAlpha->setAccessibleName(QStringLiteral("Alpha"));
        OnUserChange(tkAlpha, [this](int v) {
            Change<TTestStyle>(
                [&](TTestStyle& s) { s.Color = (s.Color & 0x00FFFFFF) | (TColor32(v) << 24); });
        });
    }
    void Fill() override {
        TFillGuard guard(*this);
        tkAlpha->setValue(int(Style<TTestStyle>().Color >> 24));
    }
    QSlider* tkAlpha;
};

// The test object's tool: the tool of its kind, with the test frame and defaults in
// the shape's fields of the record (fill colour and shadow).
inline const TToolDescriptor& TestToolDescriptor(TToolKind kind) {
    static std::map<TToolKind, TToolDescriptor> tools;
    auto [it, added] = tools.try_emplace(kind, *FindTool(kind));
    if (added) {
        TToolDescriptor& d = it->second;
        d.DefaultStyle = [](const TConfiguration& c, const TKeyedSettings*) -> std::any {
            return TTestStyle{c.ShapeToolFillColor, c.ShapeToolShadowEnable};
        };
        d.StoreDefault = [](const std::any&, const std::any& after, TConfiguration& c,
                            TKeyedSettings*) {
            c.ShapeToolFillColor = std::any_cast<TTestStyle>(after).Color;
            c.ShapeToolShadowEnable = std::any_cast<TTestStyle>(after).Shadow;
        };
        d.CreateFrame = [](QWidget* panel, TStyleTarget& target) -> TToolFrame* {
            return new TTestToolFrame(panel, target);
        };
    }
    return it->second;
}

class TTestTool : public TStyledTool<TTestStyle> {
public:
    explicit TTestTool(const TTestStyle& style = {}, TToolKind kind = TToolKind::tkShape)
        : TStyledTool(style), FKind(kind) {}
    // The tool's defaults in config.
    explicit TTestTool(const TConfiguration& config, TToolKind kind = TToolKind::tkShape)
        : TTestTool(
              std::any_cast<TTestStyle>(TestToolDescriptor(kind).DefaultStyle(config, nullptr)),
              kind) {}
    const TToolDescriptor& Descriptor() const override { return TestToolDescriptor(FKind); }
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
            p.setPen(QPen(QColor::fromRgba(FStyle.Color), 6));
            p.drawLine(QPointF(FPoints[0].X - l.Left, FPoints[0].Y - l.Top),
                       QPointF(FPoints[1].X - l.Left, FPoints[1].Y - l.Top));
        } else {
            Bitmap().Clear(FStyle.Color);
        }
        if (!GetIgnoreShadow()) PrepareShadow();
    }
    // The arrow's placement: the points' box grown by 40.
    void CalculateLocation() {
        SetLocation(
            {std::min(FPoints[0].X, FPoints[1].X) - 40, std::min(FPoints[0].Y, FPoints[1].Y) - 40,
             std::max(FPoints[0].X, FPoints[1].X) + 40, std::max(FPoints[0].Y, FPoints[1].Y) + 40});
    }
    void SetColor(TColor32 c) {
        EditStyle([&](TTestStyle& s) { s.Color = c; });
    }

    int FNumber = 0;
    QString FContent; // not style: never copied
    int Renders = 0;

private:
    TToolKind FKind;
};

// A view stand-in: the panel, the shadow rule and the shot picture. Like the view for
// its selection it shows an object's frame (ShowFrame) and takes the frame's changes:
// set on the object and kept as the tool's defaults in *Defaults (when given).
class TTestHost : public QObject, public TToolHost, public TStyleTarget {
public:
    QWidget* PropertiesPanel() const override { return Panel; }
    bool IgnoresShadowOf(const TToolBase* o) const override { return o == Ignored; }
    const Bitmap32& ShotBitmap() const override { return Shot; }
    void UpdateSelLayer() override {}

    // The frame of object's tool, filled, in Panel (the frame shown before goes).
    TToolFrame* ShowFrame(TToolBase* object) {
        ClearPropertiesPanel(Panel);
        Shown = object;
        TToolFrame* frame = object->Descriptor().CreateFrame(Panel, *this);
        frame->Fill();
        frame->show();
        return frame;
    }
    std::any Style() const override { return Shown->StyleValue(); }
    void SetStyle(const std::any& style, TGesture) override {
        const std::any before = Shown->StyleValue();
        if (!Shown->SetStyleValue(style)) return;
        if (Defaults && Shown->Descriptor().StoreDefault)
            Shown->Descriptor().StoreDefault(before, Shown->StyleValue(), *Defaults, nullptr);
    }
    void ApplyToAll() override { Shown->ApplyToAll(); }
    // The user changes object's style in its frame to what edit makes of it.
    template <class T, class F> void UserChanges(T* object, F&& edit) {
        Shown = object;
        typename T::TStyleType style = object->Style();
        edit(style);
        SetStyle(style, 0);
    }

    QWidget* Panel = nullptr;
    const TToolBase* Ignored = nullptr;
    Bitmap32 Shot;
    TConfiguration* Defaults = nullptr;
    TToolBase* Shown = nullptr;
};
