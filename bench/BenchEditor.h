#pragma once
// The editor's view the benchmarks share: a real window with a 1600x1000 viewport
// showing a 3840x2160 shot (by default one with some structure).

#include "BenchPictures.h"
#include "core/UConfiguration.h"
#include "editor/view/UShot.h"

#include <memory>

#include <string>

#include <QApplication>
#include <QScrollBar>
#include <QWidget>
#include <benchmark/benchmark.h>

inline std::unique_ptr<TShot> MakeBenchShot(TConfiguration& config, QWidget& panel,
                                            const Bitmap32& picture = Shot4K()) {
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    auto shot = std::make_unique<TShot>(nullptr, &panel, config);
    shot->show();
    const int sw = shot->VertScrollBar()->sizeHint().width();
    const int sh = shot->HorzScrollBar()->sizeHint().height();
    shot->resize(1600 + sw + 2 * TShot::BorderWidth, 1000 + sh + 2 * TShot::BorderWidth);
    QApplication::processEvents();
    shot->ShowShot(picture, {0, 0, 3840, 2160});
    return shot;
}

// The view at scale, centred on the shot, painted once.
inline void ShowBenchShotAt(TShot& shot, double scale) {
    shot.SetScale(scale);
    shot.ScrollToCenter(1920, 1080);
    shot.View()->UpdateBuffer();
}

// Every stage of the view into its paint buffer, once per iteration.
inline void RepaintWholeView(benchmark::State& state, TImageView& view) {
    for (auto _ : state) {
        view.Changed();
        view.UpdateBuffer();
        benchmark::DoNotOptimize(view.Buffer().Bits());
    }
    state.SetLabel(std::to_string(view.ViewWidth()) + "x" + std::to_string(view.ViewHeight()));
}
