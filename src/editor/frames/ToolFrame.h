#pragma once
// TToolFrame: the base of every properties frame of the editor. While the frame fills
// its controls from an object its Tag is 1 (the guard of TFrame, which a colour button
// inside it also raises while its drop-down opens, Filling()). The OnUser... bindings
// connect a control to the object's operation and pass nothing on while it is up, so
// filling never writes back.

#include "controls/Frame.h"
#include "gfx/Color32.h"

#include <functional>
#include <initializer_list>

class QComboBox;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolFrame : public TFrame {
    Q_OBJECT
public:
    explicit TToolFrame(QWidget* panel);

    bool Filling() const { return Tag == 1; }
    // A hook run after the back reference is set; nothing in the base.
    virtual void Init() {}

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
    // Each passes what the user chose to set; nothing while the frame is filling.
    void OnUserChange(QSlider* slider, std::function<void(int)> set);
    // A choice the user made in the combo box (by pointer or key): set gets its index.
    void OnUserChange(QComboBox* combo, std::function<void(int)> set);
    void OnUserChange(TColorBtn* button, std::function<void(TColor)> set);
    // A toggle: set gets whether it is now down.
    void OnUserToggle(TToolBtn* toggle, std::function<void(bool)> set);
    // A set of buttons standing for values: set gets the clicked one's Tag.
    void OnUserPick(std::initializer_list<TToolBtn*> buttons, std::function<void(int)> set);
};

// Frees the frame a properties panel shows, if any (the panel holds at most one).
void ClearPropertiesPanel(QWidget* panel);
