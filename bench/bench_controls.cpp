// Full repaints of the owner-drawn controls: the options tree (fourteen rows with
// pictures and text) and a tool button with picture and caption.
#include "controls/Glyphs.h"
#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "gfx/Bitmap32List.h"

#include <cstdlib>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_controls";
    static char* argv[] = {name, nullptr};
    // Without an X display the offscreen platform is used, unless QT_QPA_PLATFORM is already set
    // (the 0 keeps it); it has to be set before the QApplication below reads it.
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made on the first call only; both benchmarks then share it.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

void BM_TreeView32Paint(benchmark::State& state) {
    EnsureApp();
    TTreeView32 tree;
    tree.resize(185, 484);
    TBitmap32List images;
    glyphs::LoadOptionTreeImages(images);
    tree.SetBitmap32List(&images);
    // Four top rows, then three checkboxes under the third and seven under the fourth: the
    // fourteen rows of the options tree.
    for (const char* c : {"Activate", "Capture", "Enhance", "Send To"})
        tree.Items().Add(c)->FImageIndex = 2;
    for (const char* c : {"Edge Effect", "Annotation", "Watermark"})
        tree.Items().Item(2)->Items().AddCheckbox(c);
    for (const char* c :
         {"Annotation Editor", "Clipboard", "File", "E-Mail", "FTP", "Printer", "My Program"})
        tree.Items().Item(3)->Items().AddCheckbox(c);
    tree.SetSelected(tree.GetItemAbsoluteIndex(9));
    for (auto _ : state) {
        // Invalidating first, so that every iteration repaints the whole tree into its buffer.
        tree.Invalidate();
        tree.UpdateBuffer();
        benchmark::DoNotOptimize(tree.Buffer().Bits());
    }
}
BENCHMARK(BM_TreeView32Paint)->Unit(benchmark::kMicrosecond);

void BM_ToolBtnPaint(benchmark::State& state) {
    EnsureApp();
    TToolBtn button;
    button.resize(96, 31);
    button.LoadGlyphs("send-file");
    // Argument 0 paints the picture alone and 1 adds the caption; the button is held down so its
    // pressed look is what gets painted.
    if (state.range(0)) button.SetCaption("Send to File");
    button.SetDown(true);
    for (auto _ : state) {
        button.Invalidate();
        button.UpdateBuffer();
        benchmark::DoNotOptimize(button.Buffer().Bits());
    }
}
BENCHMARK(BM_ToolBtnPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
