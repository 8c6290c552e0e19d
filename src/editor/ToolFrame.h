#pragma once
// TToolFrame: the base of every properties frame of the editor. While the frame fills
// its controls from an object its tag is 1, and the change handlers return at once
// so filling never writes back (Filling()).

#include <QFrame>

class TToolFrame : public QFrame {
    Q_OBJECT
public:
    explicit TToolFrame(QWidget* panel);

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool Filling() const { return FTag == 1; }
    // A hook run after the back reference is set; nothing in the base.
    virtual void Init() {}

    // Raises the filling guard for its lifetime.
    class TFillGuard {
    public:
        explicit TFillGuard(TToolFrame& frame) : FFrame(frame) { FFrame.SetTag(1); }
        ~TFillGuard() { FFrame.SetTag(0); }
        TFillGuard(const TFillGuard&) = delete;
        TFillGuard& operator=(const TFillGuard&) = delete;

    private:
        TToolFrame& FFrame;
    };

    // The value label of an opacity track bar: position * 100 div 255 and "%".
    static QString OpacityText(int position);

private:
    int FTag = 0;
};

// Frees the frame a properties panel shows, if any (the panel holds at most one).
void ClearPropertiesPanel(QWidget* panel);
