// The editor window as a user meets it, on the X server of $DISPLAY (run by
// bench/run-editor-window-bench.sh on a 3840x2160 screen):
//  - from the mouse release that ends a drag over the whole capture overlay to the
//    editor's first complete frame: the overlay closing, the pipeline cutting the
//    shot, the editor window loaded, shown, its view painted and the frame handled
//    by the X server. The first opening in the process is reported apart
//    (first_run_ms): it pays for fonts, glyphs and styles once, and builds the window
//    that later openings reuse with its backing store;
//  - dragging an object over a 4K shot with 50 objects of every kind: the time from
//    each mouse move sent to the view to its frame painted and handled by the X
//    server, as median and 99th percentile over a few hundred moves.
// Both in the default window size and maximised.
#include "BenchPictures.h"
#include "capture/UCapture.h"
#include "core/TCapture.h"
#include "core/UConfiguration.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/marker/UToolSequence.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/text/UToolText.h"
#include "editor/view/UShot.h"
#include "editor/window/UEditor.h"
#include "take/UTake.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include "BenchEditorWindow.h" // last: Xlib's macros clash with Qt's names

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_editor_window";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The settings of a first start, without the sound and the toast.
void UseDefaults(TConfiguration& c, bool maximised) {
    SetGeneralDefaults(c);
    SetEditorDefaults(c);
    c.CameraSound = false;
    c.ShowMessage = false;
    c.ShowEditor = true;
    c.EditorWindowState = maximised ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

// The same for a window opened by the bench itself, once the application is up.
TConfiguration WindowDefaults(bool maximised) {
    App();
    TConfiguration c;
    UseDefaults(c, maximised);
    return c;
}

const char* WindowLabel(bool maximised) {
    return maximised ? "maximised" : "780x570";
}

// Watches one shot through the pipeline: drags over the whole overlay once it is on
// screen, notes the release, the editor's show and its first frame that covers the
// whole view, then closes the editor.
struct TShotWatch : QObject {
    TClock::time_point Released, Shown, Painted;
    bool DragSent = false, SawShow = false, SawPaint = false;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !DragSent)
            if (auto* view = qobject_cast<TImageView*>(o))
                if (auto* overlay = qobject_cast<TCaptureForm*>(view->window())) {
                    DragSent = true;
                    QTimer::singleShot(400, overlay, [this, view] { DragOver(view); });
                }
        if (e->type() == QEvent::Show && !SawShow && qobject_cast<TEditorForm*>(o)) {
            SawShow = true;
            Shown = TClock::now();
        }
        if (e->type() == QEvent::Paint && !SawPaint)
            if (auto* view = qobject_cast<TImageView*>(o))
                if (auto* editor = qobject_cast<TEditorForm*>(view->window());
                    editor && view == editor->Shot()->View() &&
                    static_cast<QPaintEvent*>(e)->rect().contains(view->rect()))
                    // The frame is complete once this paint has run and Qt has handed
                    // it to the X server, which the next turn of the loop sees.
                    view->OnPainted = [this, editor] {
                        if (SawPaint) return;
                        SawPaint = true;
                        QTimer::singleShot(0, editor, [this, editor] {
                            WaitForServer();
                            Painted = TClock::now();
                            editor->close();
                        });
                    };
        return false;
    }
    // From the top left corner to the bottom right one: the whole screen. It starts a
    // while after the overlay's first frame, as a person's drag does, when the X server
    // has put that frame on the screen.
    void DragOver(TImageView* view) {
        const QPoint end(view->ViewWidth(), view->ViewHeight());
        SendMouse(view, QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::NoButton);
        SendMouse(view, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        Released = TClock::now();
        SendMouse(view, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
};

// A window left open by a failed run is closed, so that the benchmark ends.
void CloseModalLater(QObject* context) {
    QTimer::singleShot(20000, context, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
}

// One shot from the overlay's release to the editor's first frame; false when the
// editor never painted.
bool ShotToEditor(TCapture& last, bool maximised, double& toPaintMs, double& toShowMs) {
    UseDefaults(Config, maximised);
    TShotWatch watch;
    App().installEventFilter(&watch);
    CloseModalLater(&watch);
    TakeInteractiveShot(last, Config, MakeOcrEngine());
    App().removeEventFilter(&watch);
    if (!watch.SawPaint || !watch.SawShow) return false;
    toPaintMs = Ms(watch.Painted - watch.Released);
    toShowMs = Ms(watch.Shown - watch.Released);
    return true;
}

double FirstRunMs = -1; // the first opening of the editor in this process

void BM_ReleaseToEditorFirstPaint(benchmark::State& state) {
    App();
    const bool maximised = state.range(0) != 0;
    double paint = 0, show = 0;
    TCapture last;
    if (FirstRunMs < 0) {
        if (!ShotToEditor(last, maximised, paint, show)) {
            state.SkipWithError("the editor never painted");
            return;
        }
        FirstRunMs = paint;
    }
    std::vector<double> toPaint, toShow;
    for (auto _ : state) {
        if (!ShotToEditor(last, maximised, paint, show)) {
            state.SkipWithError("the editor never painted");
            return;
        }
        toPaint.push_back(paint);
        toShow.push_back(show);
        state.SetIterationTime(paint / 1000);
    }
    state.counters["first_run_ms"] = FirstRunMs;
    state.counters["median_ms"] = Percentile(toPaint, 0.5);
    state.counters["to_show_ms"] = Percentile(toShow, 0.5);
    state.SetLabel(std::to_string(last.Rect.Width()) + "x" + std::to_string(last.Rect.Height()) +
                   " shot, " + WindowLabel(maximised));
}
BENCHMARK(BM_ReleaseToEditorFirstPaint)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// An open editor on a 4K shot with 50 objects on a 10 x 5 grid over it: arrows,
// shapes, numbered markers and texts in turn, and one blurred area.
struct TEditorWindow : TBenchEditorWindow {
    std::vector<TToolBase*> Objects;

    explicit TEditorWindow(bool maximised)
        : TBenchEditorWindow(WindowDefaults(maximised), Shot4K(), 300) {
        TShot& shot = *Form->Shot();
        int marker = 0;
        for (int i = 0; i < 50; ++i) {
            const double x = 60 + (i % 10) * 376, y = 60 + (i / 10) * 420;
            TToolBase* object = nullptr;
            if (i == 24) {
                object = shot.AddObject<TToolBlur>(
                    TBlurStyle{.Radius = Config.BlurToolRadius, .Style = TRedactStyle::rsBlur});
                object->SetLocation({x, y, x + 360, y + 240});
            } else if (i % 4 == 0) {
                auto* arrow = shot.AddObject<TToolArrow>();
                arrow->FPoints = {{x, y + 260}, {x + 280, y + 40}};
                arrow->CalculateLocation();
                object = arrow;
            } else if (i % 4 == 1) {
                object = shot.AddObject<TToolShape>();
                object->SetLocation({x, y, x + 300, y + 200});
            } else if (i % 4 == 2) {
                auto* m = shot.AddObject<TToolSequence>();
                m->SetLocation({x, y, x, y});
                m->SetSequenceNumber(++marker);
                object = m;
            } else {
                auto* text = shot.AddObject<TToolText>();
                text->SetLocation({x, y, x + 320, y + 140});
                text->SetText(QStringLiteral("Step %1: open the menu and choose Settings").arg(i));
                object = text;
            }
            object->PrepareBitmap();
            object->Changed();
            Objects.push_back(object);
        }
        shot.UpdateCanvasDimensions();
        QApplication::processEvents();
    }
    // The object of that kind nearest to the middle of the shot.
    TToolBase* Middle(TToolKind kind) const {
        TToolBase* best = nullptr;
        double bestDistance = 1e18;
        for (TToolBase* o : Objects) {
            if (o->Kind() != kind) continue;
            const TFloatRect& r = o->Location();
            const double dx = (r.Left + r.Right) / 2 - 1920, dy = (r.Top + r.Bottom) / 2 - 1080;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = o;
            }
        }
        return best;
    }
};

const char* KindName(TToolKind kind) {
    switch (kind) {
    case TToolKind::tkArrow:
        return "arrow";
    case TToolKind::tkShape:
        return "shape";
    case TToolKind::tkSequence:
        return "marker";
    case TToolKind::tkText:
        return "text";
    case TToolKind::tkBlur:
        return "blurred area";
    default:
        return "cursor";
    }
}

// A viewport point on which the press lands on object itself.
bool PressPoint(TShot& shot, TToolBase* object, QPoint& at) {
    const TRect r = shot.BitmapToControl(object->Location()).Rounded();
    const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // Nearest to the centre first: rings of growing size.
    for (int ring = 0; ring < std::max(r.Width(), r.Height()); ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const QPoint p = centre + QPoint(dx, dy);
                if (shot.Layers().LayerAt(p.x(), p.y()) == object) {
                    at = p;
                    return true;
                }
            }
    return false;
}

// Press on an unselected object and drag it to and fro: each move is sent to the
// view like the X server's motion event, then the event loop runs until the view
// has painted the frame.
void BM_DragObjectMove(benchmark::State& state) {
    const TToolKind kind = TToolKind(state.range(0));
    const bool maximised = state.range(1) != 0;
    TEditorWindow w(maximised);
    TShot& shot = *w.Form->Shot();
    TImageView* view = shot.View();
    TToolBase* object = w.Middle(kind);
    const TFloatRect& l = object->Location();
    shot.ScrollToCenter((l.Left + l.Right) / 2, (l.Top + l.Bottom) / 2);
    QApplication::processEvents();
    QPoint start;
    if (!PressPoint(shot, object, start)) {
        state.SkipWithError("no point of the object to press");
        return;
    }
    bool painted = false;
    view->OnPainted = [&] { painted = true; };
    // The loop's turn that painted also handed the frame to the X server.
    const auto paintNow = [&] {
        const bool ok = RunEventsUntil([&] { return painted; }, 2000);
        WaitForServer();
        painted = false;
        return ok;
    };
    SendMouse(view, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    paintNow();
    if (shot.Selection() != object) {
        state.SkipWithError("the press did not take the object");
        return;
    }
    std::vector<double> times;
    int step = 0, missed = 0;
    for (auto _ : state) {
        // Back and forth along a diagonal of 120 pixels, 3 pixels a move.
        step = (step + 1) % 80;
        const int d = 3 * (step < 40 ? step : 80 - step);
        const TClock::time_point t0 = TClock::now();
        SendMouse(view, QEvent::MouseMove, start + QPoint(d, d / 2), Qt::NoButton, Qt::LeftButton);
        if (!paintNow()) ++missed;
        const double ms = Ms(TClock::now() - t0);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    SendMouse(view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    view->OnPainted = nullptr;
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["missed_frames"] = missed;
    state.counters["objects"] = double(w.Objects.size());
    state.SetLabel(std::string(KindName(kind)) + ", view " + std::to_string(view->ViewWidth()) +
                   "x" + std::to_string(view->ViewHeight()));
}
BENCHMARK(BM_DragObjectMove)
    ->ArgsProduct({{int(TToolKind::tkArrow), int(TToolKind::tkShape), int(TToolKind::tkSequence),
                    int(TToolKind::tkText), int(TToolKind::tkBlur)},
                   {0, 1}})
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);
} // namespace
