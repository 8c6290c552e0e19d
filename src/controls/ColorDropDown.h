#pragma once
// The colour button's drop-down window: a borderless window outside the window
// manager's control (like a menu), with a one-pixel border around its client. It
// reports its activation and loss of activation and the keys it receives; it cannot
// be closed from outside (Alt+F4 does nothing), only hidden by its button (which
// does so on Escape).

#include <functional>

#include <QWidget>

class TColorDropDown : public QWidget {
    Q_OBJECT
public:
    explicit TColorDropDown(QWidget* owner);

    // Places client (the frame) inside the border and sizes the window around it.
    void SetClient(QWidget* client);
    // Resizes the window around the client's current size.
    void FitClient();

    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    // Every key press; the window swallows all keys either way.
    std::function<void(QKeyEvent* event)> OnKeyDown;

    static constexpr int kBorder = 1;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* FClient = nullptr;
};
