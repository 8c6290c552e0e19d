#pragma once
// A layer collection owned by a stand-in view, with the editor's default tool
// settings, for the tool objects' tests.

#include "editor/TestTools.h"
#include "gfx/LayerCollection.h"

#include <QWidget>
#include <gtest/gtest.h>

class ToolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEditorDefaults(Config);
        Layers.SetOwner(&Host);
        Host.Panel = &Panel;
    }
    // An object of class T at r, rendered.
    template <class T> T* Add(const TFloatRect& r) {
        auto* t = Layers.Add<T>(Config);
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

inline std::uint32_t AlphaAt(const Bitmap32& b, int x, int y) {
    return color32::AlphaOf(b.Pixel(x, y));
}
