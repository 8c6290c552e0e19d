#pragma once
// TToolFrame: the base of every properties frame of the editor. While the frame fills
// its controls from an object its Tag is 1 (the guard of TFrame, which a colour button
// inside it also raises while its drop-down opens), and the change handlers return at
// once so filling never writes back (Filling()).

#include "controls/Frame.h"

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
};

// Frees the frame a properties panel shows, if any (the panel holds at most one).
void ClearPropertiesPanel(QWidget* panel);
