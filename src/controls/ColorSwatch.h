#pragma once
// The drop-down's preview swatch: a rectangle with a silver outline filled with a
// colour; clNone shows white with a red diagonal, as the button's face does.

#include "gfx/Color32.h"

#include <QWidget>

class TColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget* parent = nullptr);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FColor = 0;
};
