// The options window: from the tray's "Options" to its first complete paint (the
// resident window exists already, as it does from start-up on), and one refresh of
// the edge preview while the torn-edge slider is dragged. Run under an X server with
// a window manager (scripts/with-xstack.sh); without a display it uses offscreen.
#include "core/UConfiguration.h"
#include "platform/GlobalHotkeys.h"
#include "shell/EdgeEffectPage.h"
#include "shell/PreviewBox.h"
#include "shell/UMain.h"

#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// Hotkeys that only pretend: the bench must not hold the desktop's keys.
class TNoHotkeys : public GlobalHotkeys {
public:
    bool Register(int, TShortCut) override { return true; }
    void Unregister(int) override {}
};

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_options";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    static QTemporaryDir home;
    static const bool configured = [] {
        // The defaults register a start-up entry: keep it out of the user's home.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        SetGeneralDefaults(Config);
        SetEditorDefaults(Config);
        Config.ShowHowTo = false;
        return true;
    }();
    (void)app;
    (void)configured;
}

// Runs events until the window is on the screen and its first frame is flushed.
void WaitForFirstPaint(TMainForm& AForm) {
    while (!AForm.windowHandle() || !AForm.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    QApplication::processEvents();
}

void WaitUntilHidden(TMainForm& AForm) {
    AForm.hide();
    while (AForm.windowHandle() && AForm.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 2);
}

// The first opening after start-up: every page is shown and laid out for the first time.
void BM_OptionsFirstOpen(benchmark::State& state) {
    EnsureApp();
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(std::make_unique<TNoHotkeys>());
        QApplication::processEvents();
        state.ResumeTiming();
        form->itOptionsClick();
        WaitForFirstPaint(*form);
        state.PauseTiming();
        WaitUntilHidden(*form);
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OptionsFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// Any later opening.
void BM_OptionsReopen(benchmark::State& state) {
    EnsureApp();
    TMainForm form(std::make_unique<TNoHotkeys>());
    form.itOptionsClick();
    WaitForFirstPaint(form);
    for (auto _ : state) {
        state.PauseTiming();
        WaitUntilHidden(form);
        state.ResumeTiming();
        form.itOptionsClick();
        WaitForFirstPaint(form);
    }
}
BENCHMARK(BM_OptionsReopen)->Unit(benchmark::kMillisecond)->Iterations(20);

// One step of a drag on the torn-edge slider: the value is written, the sample is
// rebuilt with the effect and the preview repainted on the screen.
void BM_TornEdgeSliderRefresh(benchmark::State& state) {
    EnsureApp();
    TMainForm form(std::make_unique<TNoHotkeys>());
    form.PageControl->setCurrentWidget(form.EdgeEffectPage);
    form.itOptionsClick();
    WaitForFirstPaint(form);
    QSlider* slider = form.EdgeEffectPage->tkEdgTornEdge;
    TPreviewBox* preview = form.EdgeEffectPage->imgEdgeEffect;
    int value = 0;
    for (auto _ : state) {
        value = value % 50 + 1;
        slider->setValue(value);
        preview->repaint();
    }
}
BENCHMARK(BM_TornEdgeSliderRefresh)->Unit(benchmark::kMillisecond);

} // namespace
