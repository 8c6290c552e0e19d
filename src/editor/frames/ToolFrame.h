#pragma once
// TToolFrame: the base of every properties frame of the editor. It shows and changes
// the style of a TStyleTarget. While the frame fills its controls its Tag is 1 (the
// guard of TFrame, which a colour button inside it also raises while its drop-down
// opens, Filling()). The OnUser... bindings connect a control to a change of the
// style and pass nothing on while it is up, so filling never writes back.
//
// Each binding also tells which gesture a change belongs to: a slider's drag from
// press to release, or its keys held from the first press to the release (auto-repeat
// included), is one gesture; any other change (a click, a pick, a wheel notch, a
// colour chosen) is one of its own.

#include "controls/Frame.h"
#include "editor/frames/StyleTarget.h"
#include "gfx/Color32.h"

#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolFrame : public TFrame {
    Q_OBJECT
public:
    TToolFrame(QWidget* panel, TStyleTarget& target);
    // A frame that shows no object's style (the guard and the bindings only).
    explicit TToolFrame(QWidget* panel);

    bool Filling() const { return Tag == 1; }
    // Sets every control from the target's style under the filling guard.
    virtual void Fill() {}

    // Raises the filling guard for its lifetime.
    class TFillGuard {
    public:
        explicit TFillGuard(TToolFrame& frame) : FFrame(frame) { FFrame.Tag = 1; }
        ~TFillGuard() { FFrame.Tag = 0; }
        TFillGuard(const TFillGuard&) = delete;
        TFillGuard& operator=(const TFillGuard&) = delete;

    private:
        TToolFrame& FFrame;
    };

    // The value label of an opacity track bar: position * 100 div 255 and "%".
    static QString OpacityText(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The target's style, of the frame's style type S.
    template <class S> S Style() const { return std::any_cast<S>(FTarget->Style()); }
    // Sets the style edit makes of the target's current one, as a change of the
    // gesture on hand.
    template <class S, class F> void Change(F&& edit) {
        S style = Style<S>();
        edit(style);
        FTarget->SetStyle(style, FGesture);
    }
    void ApplyToAll() { FTarget->ApplyToAll(); }

    // Each passes what the user chose to set; nothing while the frame is filling.
    void OnUserChange(QSlider* slider, std::function<void(int)> set);
    // A choice the user made in the combo box (by pointer or key): set gets its index.
    void OnUserChange(QComboBox* combo, std::function<void(int)> set);
    void OnUserChange(TColorBtn* button, std::function<void(TColor)> set);
    // A toggle: set gets whether it is now down.
    void OnUserToggle(TToolBtn* toggle, std::function<void(bool)> set);
    // A set of buttons standing for values: set gets the clicked one's Tag.
    void OnUserPick(std::initializer_list<TToolBtn*> buttons, std::function<void(int)> set);
    // The "Apply To All" button.
    void OnApplyToAll(TToolBtn* button);
    void AddBorderAndFillButtons(QHBoxLayout* row, TColorBtn*& border, TColorBtn*& fill);
    // The border colour button above the fill colour button, added to row and bound to
    // the style's BorderColor and FillColor.
    template <class S>
    void AddBorderAndFill(QHBoxLayout* row, TColorBtn*& border, TColorBtn*& fill) {
        AddBorderAndFillButtons(row, border, fill);
        OnUserChange(border, [this](TColor c) {
            Change<S>([&](S& s) { s.BorderColor = color32::FromColor(c); });
        });
        OnUserChange(fill, [this](TColor c) {
            Change<S>([&](S& s) { s.FillColor = color32::FromColor(c); });
        });
    }
    // Runs set (which calls Change) as a change of a new gesture unless a held one is
    // on; nothing while the frame is filling.
    void Run(const std::function<void()>& set);

private:
    void BeginHeld();
    void EndHeld();

    TStyleTarget* FTarget = nullptr;
    TGesture FGesture = 0; // the gesture of the change on hand
    bool FHeld = false;    // a slider is held (by the pointer or a key)
};

// Frees the frame a properties panel shows, if any (the panel holds at most one).
void ClearPropertiesPanel(QWidget* panel);
