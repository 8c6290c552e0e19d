#pragma once
// A layer collection owned by a stand-in view, with the editor's default tool
// settings, for the tool objects' tests.

#include "editor/TestTools.h"
#include "editor/view/UShot.h"
#include "gfx/LayerCollection.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

class ToolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEditorDefaults(Config);
        Layers.SetOwner(&Host);
        Host.Panel = &Panel;
        Host.Defaults = &Config;
    }
    // The default style of T's tool in Config.
    template <class T> typename T::TStyleType DefaultOf() const {
        return std::any_cast<typename T::TStyleType>(
            T().Descriptor().DefaultStyle(Config, nullptr));
    }
    // An object of class T at r with its tool's defaults, rendered.
    template <class T> T* Add(const TFloatRect& r) {
        auto* t = Layers.Add<T>(DefaultOf<T>());
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    // Flattens the layers over a white picture of the given size.
    Bitmap32 Paint(int width, int height) const {
        Bitmap32 out(width, height);
        out.Clear(0xFFFFFFFF);
        Layers.Paint(out, out.BoundsRect());
        return out;
    }

    TConfiguration Config;
    TTestHost Host;
    QWidget Panel;
    TLayerCollection Layers;
};

// A real shot view over a shot picture, for what goes through the view.
class ShotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEditorDefaults(Config);
        Shot = std::make_unique<TShot>(nullptr, &Panel, Config);
    }
    void TearDown() override { Shot.reset(); }
    // Shows a white shot of width x height.
    void ShowWhite(int width, int height) {
        Bitmap32 shot(width, height);
        shot.Clear(0xFFFFFFFF);
        Show(shot);
    }
    // Shows shot (already enhanced) as the capture of its own size, without cursor.
    void Show(const Bitmap32& shot) {
        Shot->ShowShot(shot, shot.BoundsRect());
        Shot->SetCursorVisible(false);
    }
    // The user changes object's style in its frame to what edit makes of it (through
    // the view, which keeps the tool's defaults).
    template <class T, class F> void UserChanges(T* object, F&& edit) {
        Shot->SetSelection(object);
        typename T::TStyleType style = object->Style();
        edit(style);
        Shot->SelectionStyle().SetStyle(style, 0);
    }
    // Creates the object of tool id at (x, y) as an add-tool press does.
    template <class T> T* AddTool(TToolKind id, int x, int y) {
        Shot->FAddToolID = int(id);
        return static_cast<T*>(Shot->AddTool(x, y));
    }
    // Creates the object and drags it out to r.
    template <class T> T* AddTool(TToolKind id, const TFloatRect& r) {
        T* t = AddTool<T>(id, int(r.Left), int(r.Top));
        t->SetLocation(r);
        Shot->UpdateSelLayer();
        t->PrepareBitmap();
        return t;
    }

    // Viewport pixel of a bitmap point.
    QPoint V(double x, double y) const {
        const TFloatPoint v = Shot->BitmapToControl(TFloatPoint{x, y});
        return {RoundHalfEven(v.X), RoundHalfEven(v.Y)};
    }
    // A left-button drag from bitmap point a to b through the layers, as the view
    // delivers it.
    void Drag(TFloatPoint a, TFloatPoint b) {
        TLayerCollection& l = Shot->Layers();
        const QPoint p = V(a.X, a.Y), q = V(b.X, b.Y);
        l.MouseDown({Qt::LeftButton, Qt::LeftButton, {}, false, p.x(), p.y()});
        l.MouseMove({Qt::NoButton, Qt::LeftButton, {}, false, q.x(), q.y()});
        l.MouseUp({Qt::LeftButton, {}, {}, false, q.x(), q.y()});
    }

    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;
};

inline std::uint32_t AlphaAt(const Bitmap32& b, int x, int y) {
    return color32::AlphaOf(b.Pixel(x, y));
}
