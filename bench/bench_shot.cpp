// Whole-shot latency on the X server of $DISPLAY (run by bench/run-shot-bench.sh at
// 3840x2160): from TakeScreenShot(false) being called to the PNG file being
// complete in the output folder, with the editor off, no enhancements and the file
// destination numbering its names automatically. The file's size is reported.
#include "core/TCapture.h"
#include "core/UConfiguration.h"
#include "platform/CapturePlatform.h"
#include "take/UTake.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_shot";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_DesktopShotToPngFile(benchmark::State& state) {
    App();
    QTemporaryDir folder;
    Config.Destinations = {TSendToDestination::destFile};
    Config.DstFilePath = folder.path() + u'/';
    Config.DstFileStub = QStringLiteral("shot");
    Config.DstFileMethod = TFileMethod::fileAutomatic;
    Config.DstFileExtension = TFileExtension::extPNG;
    Config.Enhance = {};
    Config.ShowEditor = false;
    Config.ShowMessage = false;
    Config.CameraSound = false;
    Config.IncludeCursor = false;

    const QString file = folder.filePath(QStringLiteral("shot-1.png"));
    qint64 bytes = 0;
    TCapture last;
    for (auto _ : state) {
        TakeScreenShot(false, last, Config, MakeOcrEngine());
        state.PauseTiming();
        bytes = QFileInfo(file).size();
        if (bytes == 0) state.SkipWithError("no file written");
        QFile::remove(file); // every shot is number 1 in an empty folder
        state.ResumeTiming();
    }
    const TRect r = CapturePlatform().VirtualScreen();
    state.SetLabel(std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_DesktopShotToPngFile)->Unit(benchmark::kMillisecond);
} // namespace
