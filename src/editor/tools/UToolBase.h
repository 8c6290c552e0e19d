#pragma once
// TToolBase: the common ancestor of every annotation object. An object is a bitmap
// layer of the shot view that keeps a pre-rendered picture of itself (Bitmap) and of
// its shadow (FShadow); the view only blends these two when it paints, so zoom and
// scroll never re-render an object.
//
// Subclasses render in PrepareBitmap (base first: size and clear) and finish with
// PrepareShadow unless GetIgnoreShadow(). Each tool keeps its style as one value of
// its own type (TStyledTool below); the view, its frames and the undo history pass
// that value around type-erased (StyleValue / SetStyleValue). An object shows no
// widget and knows no settings: the editor's view builds its frame and keeps the
// tool's defaults.

#include "editor/tools/ToolDescriptor.h"
#include "gfx/BitmapLayer.h"
#include "gfx/LayerCollection.h"

#include <any>
#include <memory>
#include <vector>

#include <QString>

class TToolHost;
struct TStyleChange;

class TToolBase : public TBitmapLayer {
public:
    // The pixels the shadow bitmap extends beyond the object's on every side.
    static constexpr int ShadowMargin = 5;

    TToolBase();
    ~TToolBase() override;

    // The tool the object belongs to.
    virtual const TToolDescriptor& Descriptor() const = 0;
    TToolKind Kind() const { return Descriptor().Kind; }
    // Re-renders Bitmap (and, through PrepareShadow, the shadow) from the fields.
    virtual void PrepareBitmap();
    // Re-renders FShadow from Bitmap: the silhouette in the shadow colour, blurred.
    virtual void PrepareShadow();

    // The style as a value of the tool's own style type.
    virtual std::any StyleValue() const = 0;
    // Sets the style from a value of the tool's style type and re-renders; false when
    // nothing changed (or the value is of another type).
    virtual bool SetStyleValue(const std::any& style) = 0;

    // Objects drawn from points (FPoints) derive their location from them.
    virtual void CalculateLocation() {}
    // The add-tool gesture drew the object out to bitmap point to: dragRect spans the
    // press and to. Sets the location; objects drawn from points move their own.
    virtual void DrawOut(const TFloatRect& dragRect, TFloatPoint to);
    // One pointer move of that gesture: draws the object out to to, re-renders and
    // repaints it, and the selection frame follows.
    virtual void DrawOutMove(const TFloatRect& dragRect, TFloatPoint to);
    // The gesture ended: objects that drew a quicker picture meanwhile make their own.
    virtual void EndDrawOut() {}
    // Opens the editing of the object's content (a text box's words); nothing for
    // objects without one (Descriptor().EditsContent).
    virtual void EditContent() {}
    // The content EditContent edits, as a value, and setting it back (re-rendered).
    virtual QString Content() const { return {}; }
    virtual void SetContent(const QString& content) { (void)content; }
    // The numbered marker's number (0 for other objects).
    virtual int SequenceNumber() const { return 0; }
    virtual void SetSequenceNumber(int number) { (void)number; }

    // The view that holds the object (none outside a view).
    TToolHost* GetHost() const;
    bool GetIgnoreShadow() const;

    // Copies the style to every other object of the same class in the collection and
    // re-renders each; content and position stay. Returns what changed.
    std::vector<TStyleChange> ApplyToAll();

    void Paint(Bitmap32& buffer, const TRect& clip) override;
    std::optional<TRect> PaintBounds() const override;
    // The viewport rectangle the shadow is painted into.
    TRect ShadowRect() const;

    // Whether the shadow is painted; tools with a shadow keep it in their style
    // value, and setting the style sets it.
    bool FShadowEnable = true;
    TColor32 FShadowColor = 0xFF000000;
    int FShadowOffset = 1;
    int FShadowSize = 1;
    bool FAllowResize = true;
    Bitmap32 FShadow;
    std::vector<TFloatPoint> FPoints;

protected:
    // Runs write (which sets fields) and re-renders, repainting the old and the new
    // picture.
    template <class F> void Rerender(F&& write) {
        Changed(); // the old picture and shadow
        write();
        PrepareBitmap();
        Changed();
    }
    // After a style change: the selection frame follows the object's reach.
    void StyleApplied();
};

// Calls f(object, index) for every annotation object in layers, bottom to top; layers
// of a view's own (the selection frame) are passed over.
template <class F> void ForEachObject(const TLayerCollection& layers, F&& f) {
    for (int i = 0; i < layers.Count(); ++i)
        if (auto* object = dynamic_cast<TToolBase*>(layers.Items(i))) f(*object, i);
}

// One object's style change: the values before and after.
struct TStyleChange {
    TToolBase* Object = nullptr;
    std::any Before, After;
};

// The base of a tool whose style is the value type S (with operator==; a member
// bool Shadow where the tool has a shadow). SetStyle is the one way the style
// changes; the Set... operations of a tool build a new value and call it.
template <class S> class TStyledTool : public TToolBase {
public:
    using TStyleType = S;
    static constexpr bool HasShadow = requires(S s) { s.Shadow = true; };

    explicit TStyledTool(const S& style) : FStyle(style) { SyncShadow(); }

    const S& Style() const { return FStyle; }
    // Writes the style and re-renders; false when it was already so.
    bool SetStyle(const S& style) {
        if (style == FStyle) return false;
        Rerender([&] {
            const S before = FStyle;
            FStyle = style;
            SyncShadow();
            StyleWritten(before);
        });
        StyleApplied();
        return true;
    }
    void SetShadowEnable(bool on) requires HasShadow {
        EditStyle([on](S& s) { s.Shadow = on; });
    }

    std::any StyleValue() const override { return FStyle; }
    bool SetStyleValue(const std::any& style) override {
        const S* s = std::any_cast<S>(&style);
        return s && SetStyle(*s);
    }

    S FStyle;

protected:
    // Within SetStyle, after the style was written and before the re-render: a tool
    // whose geometry depends on the style updates it here.
    virtual void StyleWritten(const S& before) { (void)before; }
    // Sets the style edit makes of the current one.
    template <class F> void EditStyle(F&& edit) {
        S s = FStyle;
        edit(s);
        SetStyle(s);
    }

private:
    void SyncShadow() {
        if constexpr (HasShadow) FShadowEnable = FStyle.Shadow;
    }
};
