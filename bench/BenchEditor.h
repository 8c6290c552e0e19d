#pragma once
// The editor's view the benchmarks share: a real window with a 1600x1000 viewport
// showing a 3840x2160 shot with some structure.

#include "BenchPictures.h"
#include "core/UConfiguration.h"
#include "editor/view/UShot.h"

#include <memory>

#include <QApplication>
#include <QScrollBar>
#include <QWidget>

inline std::unique_ptr<TShot> MakeBenchShot(TConfiguration& config, QWidget& panel) {
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    auto shot = std::make_unique<TShot>(nullptr, &panel, config);
    shot->show();
    const int sw = shot->VertScrollBar()->sizeHint().width();
    const int sh = shot->HorzScrollBar()->sizeHint().height();
    shot->resize(1600 + sw + 2 * TShot::BorderWidth, 1000 + sh + 2 * TShot::BorderWidth);
    QApplication::processEvents();
    shot->ShowShot(Shot4K(), {0, 0, 3840, 2160});
    return shot;
}
