#pragma once
// TScrollImageView: an image view with scroll bars. The viewport (a TImageView) sits
// inside an optional border of its own colour; the scroll bars lie outside the
// border, and a hosted control may take the right end of the horizontal scroll-bar
// row. The view scrolls up to OverSize scaled pixels beyond each edge of the bitmap;
// a zoom keeps the bitmap point in the middle of the viewport where it was.

#include "gfx/ImageView.h"
#include "gfx/ScrollModel.h"

class QScrollBar;

class TScrollImageView : public QWidget {
    Q_OBJECT
public:
    explicit TScrollImageView(QWidget* parent = nullptr);

    TImageView* View() const { return FView; }
    Bitmap32& Bitmap() { return FView->Bitmap(); }
    TLayerCollection& Layers() { return FView->Layers(); }
    QScrollBar* HorzScrollBar() const { return FHorz; }
    QScrollBar* VertScrollBar() const { return FVert; }

    double Scale() const { return FView->Scale(); }
    void SetScale(double scale);
    int OverSize() const { return FModel.OverSize; }
    void SetOverSize(int pixels);
    const TScrollModel& ScrollState() const { return FModel; }
    void ScrollToCenter(double x, double y);
    void Scroll(int dx, int dy);
    // The bitmap's size changed: new scroll ranges, repaint.
    void BitmapChanged();

    // Viewport point to bitmap point and back.
    TFloatPoint ControlToBitmap(TFloatPoint p) const;
    TFloatPoint BitmapToControl(TFloatPoint p) const;
    TFloatRect BitmapToControl(const TFloatRect& r) const;

    bool HasBorder() const { return FHasBorder; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorder(bool on, int width, TColor32 color);
    // The control hosted in the horizontal scroll-bar row (none: the bar runs
    // the whole row).
    void SetHFrameEx(QWidget* control);
    QWidget* HFrameEx() const { return FHFrameEx; }
    // The hosted control's left edge lies this far left of the border's outer
    // right edge, its right edge HostRightReach to the right of it.
    static constexpr int HostLeftReach = 150;
    static constexpr int HostRightReach = 30;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateLayout();
    void UpdateScroll();
    void ApplyScroll();

    TImageView* FView;
    QScrollBar* FHorz;
    QScrollBar* FVert;
    QWidget* FHFrameEx = nullptr;
    TScrollModel FModel;
    bool FHasBorder = false;
    int FBorderWidth = 0;
    TColor32 FBorderColor = 0xFF4A4A4A;
    bool FSyncing = false;
};
