// SaveImageFile on a 3840x2160 screenshot-like picture (windows with text, flat UI
// areas and lines, gradients, a noisy photo), each format's time and file size; and
// libpng at its defaults (zlib level 6, adaptive filters) as the PNG reference, in
// the same run. PNG/size_vs_libpng is our PNG's size over libpng's. Wall-clock time
// is the measure (the PNG writer uses both cores); cpu_ms adds the process CPU time
// of all threads per call, which a busy machine distorts less.
#include "core/UUtils.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <png.h>

namespace {
// Both the painted screenshot and its libpng reference use these dimensions.
constexpr int kW = 3840, kH = 2160;

// A linear congruential step: unsigned arithmetic wraps it modulo 2^32, and only the top 24 bits
// are returned because the low bits of such a generator repeat with short periods.
std::uint32_t Next(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Draws one application window in r: a frame, a 36 pixel gradient title bar, a 40 pixel toolbar, a
// divider, a 260 pixel side panel and numbered lines of pseudo-random words; each word advances
// seed, so the order of calls fixes every later word.
void PaintWindow(QPainter& p, const QRect& r, bool dark, std::uint32_t& seed) {
    static const char* const kWords[] = {
        "void",  "Bitmap32", "return", "const", "int",  "screen", "capture", "the",
        "quick", "brown",    "fox",    "jumps", "over", "lazy",   "dog",     "QString",
        "width", "height",   "if",     "else",  "for",  "while",  "{",       "}",
        "();",   "=",        "+",      "0xFF",  "pixel"};
    // Filling r grown by one pixel on each side leaves a one pixel frame once the title bar and
    // body cover r itself.
    p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(90, 90, 90));
    QLinearGradient title(r.left(), r.top(), r.left(), r.top() + 36);
    title.setColorAt(0, QColor(235, 235, 240));
    title.setColorAt(1, QColor(205, 208, 215));
    p.fillRect(r.left(), r.top(), r.width(), 36, title);
    p.setPen(QColor(30, 30, 30));
    p.drawText(r.left() + 12, r.top() + 24, "Document - Editor");
    p.fillRect(r.adjusted(0, 36, 0, 0), dark ? QColor(30, 31, 36) : QColor(250, 250, 250));
    p.fillRect(r.left(), r.top() + 36, r.width(), 40,
               dark ? QColor(45, 46, 52) : QColor(240, 240, 243));
    p.setPen(dark ? QColor(70, 70, 80) : QColor(200, 200, 205));
    p.drawLine(r.left(), r.top() + 76, r.right(), r.top() + 76);
    p.fillRect(r.left(), r.top() + 77, 260, r.height() - 77,
               dark ? QColor(38, 39, 44) : QColor(244, 245, 247));
    // Twelve hues 30 degrees apart, 26 pixels wide on a 34 pixel pitch: the last ends 10+11*34+26
    // = 410 pixels from the left edge.
    for (int b = 0; b < 12; ++b)
        p.fillRect(r.left() + 10 + b * 34, r.top() + 44, 26, 26, QColor::fromHsv(b * 30, 120, 200));
    int line = 1;
    // Text lines are 22 pixels apart, starting 96 below the top and stopping 20 above the bottom.
    for (int y = r.top() + 96; y < r.bottom() - 20; y += 22, ++line) {
        p.setPen(dark ? QColor(130, 130, 140) : QColor(150, 150, 150));
        p.drawText(r.left() + 20, y + 14, QString::number(line));
        // Words run from 280 pixels right of the left edge until they come within 200 of the right
        // one; each word takes three numbers from seed.
        for (int x = r.left() + 280; x < r.right() - 200;) {
            const char* word = kWords[Next(seed) % std::size(kWords)];
            // Kinds 0 and 1 get accent colours and 2 to 4 the plain text colour, so about three
            // words in five are plain.
            const int kind = int(Next(seed) % 5);
            p.setPen(dark ? (kind == 0   ? QColor(200, 120, 220)
                             : kind == 1 ? QColor(110, 180, 250)
                                         : QColor(220, 220, 220))
                          : (kind == 0   ? QColor(0, 0, 180)
                             : kind == 1 ? QColor(150, 0, 20)
                                         : QColor(20, 20, 20)));
            p.drawText(x, y + 14, word);
            x += p.fontMetrics().horizontalAdvance(word) + 8;
            // One word in nine ends its line early, so lines have ragged lengths.
            if (Next(seed) % 9 == 0) break;
        }
    }
}

// The same picture on every run: fixed seeds, the bundled DejaVu font.
const Bitmap32& Screenshot() {
    // Built once, on the first call, and shared by every benchmark; it also creates the
    // QGuiApplication that painting text needs, choosing the offscreen platform only when none is
    // set.
    static Bitmap32 picture = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "bench_image_writers";
        static char* argv[] = {arg0, nullptr};
        static QGuiApplication app(argc, argv);
        Bitmap32 b(kW, kH);
        QImage view = b.View();
        QPainter p(&view);
        QLinearGradient desktop(0, 0, kW, kH);
        desktop.setColorAt(0, QColor(22, 60, 110));
        desktop.setColorAt(0.5, QColor(70, 120, 170));
        desktop.setColorAt(1, QColor(160, 90, 140));
        p.fillRect(0, 0, kW, kH, desktop);
        p.fillRect(0, kH - 60, kW, 60, QColor(32, 32, 36));
        p.setFont(QFont("DejaVu Sans", 11));
        // One seed runs through the three windows and then the photo's noise, so moving a window
        // call changes every word and noise value after it.
        std::uint32_t seed = 12345;
        PaintWindow(p, QRect(80, 80, 1700, 1300), false, seed);
        PaintWindow(p, QRect(1900, 120, 1800, 900), true, seed);
        PaintWindow(p, QRect(1000, 1150, 1500, 850), false, seed);
        // Painting ends here, before the loop below writes the scan lines of b directly.
        p.end();
        // A photo: smooth colour fields with sensor-like noise.
        const int px = 2000, py = 1150, pw = 1700, ph = 900;
        for (int y = 0; y < ph; ++y) {
            TColor32* row = b.ScanLine(py + y) + px;
            for (int x = 0; x < pw; ++x) {
                const double fx = x / double(pw), fy = y / double(ph);
                auto ch = [&seed](double v) {
                    // The noise is one of 17 values from -8 to 8, and the clamp keeps the channel
                    // in 0 to 255: a base of 250.4 plus 8 gives 258, stored as 255.
                    const int n = int(Next(seed) % 17) - 8;
                    return std::uint32_t(std::clamp(int(v) + n, 0, 255));
                };
                // Each channel is a base plus two waves: red ranges from 120-80-30 = 10 to
                // 120+80+30 = 230 before noise.
                row[x] = color32::Make(
                    ch(120 + 80 * std::sin(fx * 7 + fy * 3) + 30 * std::cos(fy * 17)),
                    ch(110 + 70 * std::sin(fx * 4 - fy * 6 + 1) + 25 * std::sin(fx * 23)),
                    ch(90 + 60 * std::cos(fx * 5 + fy * 9) + 20 * std::sin(fy * 31 + fx * 11)));
            }
        }
        return b;
    }();
    return picture;
}

// libpng as an application would use it: defaults, one RGB row at a time.
long LibpngSave(const Bitmap32& b, const char* fileName) {
    FILE* f = std::fopen(fileName, "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(std::size_t(b.Width()) * 3);
    // A libpng error jumps back here with a nonzero value; this branch frees both structures and
    // closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* src = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) {
            row[3 * x] = png_byte(color32::RedOf(src[x]));
            row[3 * x + 1] = png_byte(color32::GreenOf(src[x]));
            row[3 * x + 2] = png_byte(color32::BlueOf(src[x]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The position after png_write_end is the file's length, since the file was opened empty with
    // "wb" and libpng wrote through f.
    const long size = std::ftell(f);
    // A failed close, for example on flushing buffered bytes, reports -1 instead of the size.
    return std::fclose(f) == 0 ? size : -1;
}

// Process CPU time (all threads) per iteration, in milliseconds.
class CpuCounter {
public:
    // On Linux std::clock measures CPU time of the whole process, all threads included; it starts
    // when the counter is made, just before the loop.
    CpuCounter() : FStart(std::clock()) {}
    void Report(benchmark::State& state) const {
        // The CPU time is divided by the iteration count, at least 1: 0.5 s of CPU over 2
        // iterations gives 250 ms.
        state.counters["cpu_ms"] =
            1000.0 * double(std::clock() - FStart) / CLOCKS_PER_SEC /
            double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }

private:
    std::clock_t FStart;
};

// One temporary folder for the whole process, deleted with its files when the process ends; each
// iteration overwrites the same file.
QTemporaryDir& OutDir() {
    static QTemporaryDir dir;
    return dir;
}

// The format follows from the extension given by BENCHMARK_CAPTURE; bytes is the size of the file
// the last iteration wrote.
void BM_SaveImageFile(benchmark::State& state, const char* extension) {
    const Bitmap32& picture = Screenshot();
    const QString path = OutDir().filePath(QString("shot") + extension);
    const CpuCounter cpu;
    for (auto _ : state)
        if (!SaveImageFile(picture, path)) state.SkipWithError("SaveImageFile failed");
    cpu.Report(state);
    state.counters["bytes"] = double(QFileInfo(path).size());
    if (QString(extension) == ".png") {
        // The reference is written once per process from the same picture; a ratio of 0.84 means
        // our PNG is 16 percent smaller than libpng's.
        static const long reference =
            LibpngSave(picture, QFile::encodeName(OutDir().filePath("reference.png")).constData());
        state.counters["size_vs_libpng"] = double(QFileInfo(path).size()) / double(reference);
    }
}
BENCHMARK_CAPTURE(BM_SaveImageFile, BMP, ".bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveImageFile, JPEG, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveImageFile, GIF, ".gif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveImageFile, PNG, ".png")->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the same libpng write the PNG case compares against, in its own file.
void BM_LibpngLevel6(benchmark::State& state) {
    const Bitmap32& picture = Screenshot();
    const QByteArray path = QFile::encodeName(OutDir().filePath("libpng.png"));
    long size = 0;
    const CpuCounter cpu;
    for (auto _ : state)
        if ((size = LibpngSave(picture, path.constData())) < 0)
            state.SkipWithError("libpng failed");
    cpu.Report(state);
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_LibpngLevel6)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
