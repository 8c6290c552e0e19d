#pragma once
// TToolBase: the common ancestor of every annotation object. An object is a bitmap
// layer of the shot view that keeps a pre-rendered picture of itself (Bitmap) and of
// its shadow (FShadow); the view only blends these two when it paints, so zoom and
// scroll never re-render an object.
//
// Subclasses render in PrepareBitmap (base first: size and clear), finish with
// PrepareShadow unless GetIgnoreShadow(), and show their properties frame in
// ShowProp (base first: the previous frame goes). Every style change goes through
// one named operation (ChangeStyle, SetShadowEnable, ApplyToAll) that writes the
// object, re-renders it and, where the tool has one, stores the tool's default in
// the configuration record the object was made with. Each of them also tells the
// view (TToolHost::StyleChanged) with the style as it was, taken by StyleSnapshot,
// so the change can become one step of an undo history; RestoreStyle puts such a
// snapshot back without touching the defaults.

#include "editor/tools/ToolDescriptor.h"
#include "gfx/BitmapLayer.h"

#include <memory>
#include <vector>

struct TConfiguration;
class TToolFrame;
class TToolHost;

class TToolBase : public TBitmapLayer {
public:
    // The pixels the shadow bitmap extends beyond the object's on every side.
    static constexpr int ShadowMargin = 5;
    // The property reported for "Apply To All" (never merged with other changes).
    static constexpr int ApplyToAllProperty = -1;

    explicit TToolBase(TConfiguration& config);
    ~TToolBase() override;

    // The tool the object belongs to.
    virtual const TToolDescriptor& Descriptor() const = 0;
    TToolKind Kind() const { return Descriptor().Kind; }
    // Re-renders Bitmap (and, through PrepareShadow, the shadow) from the fields.
    virtual void PrepareBitmap();
    // Re-renders FShadow from Bitmap: the silhouette in the shadow colour, blurred.
    virtual void PrepareShadow();
    // Shows the object's properties frame in the view's properties panel.
    virtual void ShowProp();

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
    // objects without one.
    virtual void EditContent() {}
    // The numbered marker's number (0 for other objects).
    virtual int SequenceNumber() const { return 0; }
    virtual void SetSequenceNumber(int number) { (void)number; }

    // The view that holds the object (none outside a view).
    TToolHost* GetHost() const;
    bool GetIgnoreShadow() const;
    TConfiguration& Config() const { return FConfig; }

    // Switches the shadow on or off, re-renders and stores the tool's default.
    void SetShadowEnable(bool on);
    // Copies the style (and the shadow flag, where the tool has one) to every other
    // object of the same class in the collection and re-renders each; content and
    // position stay. Defaults are not touched.
    void ApplyToAll();

    // A detached object of the same class holding this object's style (not its
    // content or place): what the undo history keeps.
    std::unique_ptr<TToolBase> StyleSnapshot() const;
    // Puts back the style of a snapshot and re-renders; the defaults stay.
    void RestoreStyle(const TToolBase& snapshot);

    void Paint(Bitmap32& buffer, const TRect& clip) override;
    std::optional<TRect> PaintBounds() const override;
    // The viewport rectangle the shadow is painted into.
    TRect ShadowRect() const;

    bool FShadowEnable = true;
    TColor32 FShadowColor = 0xFF000000;
    int FShadowOffset = 1;
    int FShadowSize = 1;
    bool FAllowResize = true;
    Bitmap32 FShadow;
    std::vector<TFloatPoint> FPoints;
    TToolFrame* FProp = nullptr; // owned by the properties panel

protected:
    // A new detached object of the same class, with the configuration's defaults.
    virtual std::unique_ptr<TToolBase> CreateLike() const = 0;

    // Writes a style field, re-renders, reports the change, and stores the value as
    // the tool's default (configDefault may be null).
    template <class T, class U> void ChangeStyle(T& field, const U& value, T* configDefault) {
        if (!(field == value)) ChangingStyle(&field, [&] { field = value; });
        if (configDefault) *configDefault = field;
    }
    // Runs write (which sets style fields), re-renders and reports the change to the
    // host. property: the field that stands for the property changed; consecutive
    // changes of one property of one object may be taken as one.
    template <class F> void ChangingStyle(const void* property, F&& write) {
        std::unique_ptr<TToolBase> before = GetHost() ? StyleSnapshot() : nullptr;
        Rerender(write);
        if (before) ReportStyleChange(std::move(before), property);
    }
    // Runs write (which sets fields) and re-renders, repainting the old and the new
    // picture.
    template <class F> void Rerender(F&& write) {
        Changed(); // the old picture and shadow
        write();
        PrepareBitmap();
        Changed();
    }
    // The tool's default for the shadow flag in the configuration, or null.
    virtual bool* ShadowDefault() { return nullptr; }
    // Copies the style fields (not content or position) to other, of the same class.
    virtual void CopyStyleTo(TToolBase& other) const;
    // Puts frame into the panel by the frame protocol (FProp, Init, parent); the
    // subclass then fills it under the guard and calls PropShown().
    void ShowFrame(TToolFrame* frame);
    void PropShown() const;

private:
    void ReportStyleChange(std::unique_ptr<TToolBase> before, const void* property);

    TConfiguration& FConfig;
};

// A style change of one object for the undo history: the object and a snapshot of
// its style before the change.
struct TStyleChange {
    TToolBase* Object;
    std::unique_ptr<TToolBase> Before;
};
