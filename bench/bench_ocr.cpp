// Reading text in shots.
//   bench_ocr sweep        the fixture under each preparation: accuracy, recall, time
//   bench_ocr command      a 1920 x 1080 shot: the engine against the tesseract command,
//                          side by side in one run
//   bench_ocr redact       the pipeline's redaction of every shot, shot after shot: with
//                          a fresh engine for each shot and with one engine kept
//   bench_ocr bands <name> <folder>   saves the prepared bands of one fixture picture
#include "BenchDesktopShot.h"
#include "ocr/OcrEngine.h"
#include "ocr/OcrFixture.h"
#include "ocr/SensitiveFinder.h"
#include "take/RedactShot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// Totals for one preparation over the whole fixture: accuracy in percent, seconds, and the finding
// counts summed over all sensitive kinds.
struct TRun {
    double FAccuracy = 0, FSeconds = 0;
    int FPlanted = 0, FFound = 0, FFindings = 0, FCorrect = 0;
};

// Recognises every shot with the given options; accuracy is the truth's characters minus the
// summed edit distance, over the characters, so 1000 characters with a distance of 30 give 97
// percent.
TRun RunFixture(TOcrEngine& engine, const std::vector<TFixtureShot>& shots,
                const TOcrPrepareOptions& options) {
    TRun run;
    long distance = 0, characters = 0;
    std::map<TSensitiveKind, TKindScore> scores;
    QElapsedTimer timer;
    timer.start();
    // The timer covers recognition together with the text distance and the scoring of findings.
    for (const TFixtureShot& shot : shots) {
        const TOcrResult result = engine.Recognize(shot.FPicture, {QStringLiteral("eng")}, options);
        distance += TextDistance(result.Text(), shot.FTruth);
        characters += NormaliseSpaces(shot.FTruth).size();
        ScoreFindings(shot, FindSensitive(result), scores);
    }
    run.FSeconds = double(timer.nsecsElapsed()) / 1e9;
    run.FAccuracy = 100.0 * double(characters - distance) / double(characters);
    // Per-kind scores are added into one total for the row printed by Sweep.
    for (const auto& [kind, s] : scores) {
        run.FPlanted += s.FPlanted;
        run.FFound += s.FFound;
        run.FFindings += s.FFindings;
        run.FCorrect += s.FCorrect;
    }
    return run;
}

// Renders the fixture once and prints one row per preparation: recall is found over planted,
// precision correct over findings, each divided by at least 1 so an empty count prints 0 instead
// of failing.
int Sweep() {
    const auto shots = RenderFixture();
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    // The untimed first call keeps the engine's loading out of the first preparation's time.
    engine.Recognize(shots.front().FPicture, {QStringLiteral("eng")}); // load once
    std::printf("%-28s %9s %8s %9s %8s\n", "preparation", "accuracy", "recall", "precision",
                "time");
    struct TConfig {
        const char* FName;
        TOcrPrepareOptions FOptions;
    };
    // Only the first two fields change between rows, the scale and the dark inversion; the other
    // two stay the same in every row.
    const TConfig configs[] = {
        {"scale 1, no inversion", {1, false, 8, 48}}, {"scale 1, dark inverted", {1, true, 8, 48}},
        {"scale 2, dark inverted", {2, true, 8, 48}}, {"scale 3, no inversion", {3, false, 8, 48}},
        {"scale 3, dark inverted", {3, true, 8, 48}}, {"scale 4, dark inverted", {4, true, 8, 48}},
    };
    for (const TConfig& c : configs) {
        const TRun r = RunFixture(engine, shots, c.FOptions);
        std::printf("%-28s %8.2f%% %7.1f%% %8.1f%% %7.2fs\n", c.FName, r.FAccuracy,
                    100.0 * r.FFound / std::max(1, r.FPlanted),
                    100.0 * r.FCorrect / std::max(1, r.FFindings), r.FSeconds);
    }
    return 0;
}

// Compares the engine with the tesseract command on the same shot; the command reads the saved PNG
// each time, so its time includes starting the process and loading.
int Command() {
    const QImage shot = DesktopShot();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    shot.save(file);
    // When KAPTO_OCR_SHOTS names a folder, the shot is also kept there for inspection.
    if (!qEnvironmentVariableIsEmpty("KAPTO_OCR_SHOTS"))
        shot.save(QDir(qEnvironmentVariable("KAPTO_OCR_SHOTS")).filePath("ocr-desktop.png"));
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    // A small corner of the shot is read first, so the timed rounds do not include the engine's
    // start.
    engine.Recognize(shot.copy(0, 0, 200, 100), {QStringLiteral("eng")}); // the engine is kept
    // The command as installed, and the command held to one thread (Debian builds it
    // with OpenMP, whose waiting threads cost more than they give on few cores).
    auto runCommand = [&](bool oneThread, QByteArray* text) {
        QProcess tesseract;
        if (oneThread) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
            tesseract.setProcessEnvironment(env);
        }
        QElapsedTimer timer;
        timer.start();
        tesseract.start(QStringLiteral("tesseract"), {file, QStringLiteral("stdout"),
                                                      QStringLiteral("-l"), QStringLiteral("eng")});
        // An argument of -1 waits without a time limit.
        tesseract.waitForFinished(-1);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (text) *text = tesseract.readAllStandardOutput();
        return seconds;
    };
    const int rounds = 3;
    double ours = 0, theirs = 0, theirsOne = 0;
    // Each round runs the command twice and the engine once, so changes in machine load reach all
    // three alike.
    for (int i = 0; i < rounds; ++i) {
        QByteArray text;
        theirs += runCommand(false, &text);
        theirsOne += runCommand(true, nullptr);
        QElapsedTimer timer;
        timer.start();
        const TOcrResult result = engine.Recognize(shot, {QStringLiteral("eng")});
        ours += double(timer.nsecsElapsed()) / 1e9;
        // Only the first round's word count and text size are printed.
        if (i == 0)
            std::printf("words: engine %zu, command %lld bytes of text\n", result.FWords.size(),
                        qlonglong(text.size()));
    }
    // A ratio below 1 means the engine is faster: 1.2 s against 3.0 s prints 0.40.
    std::printf("1920x1080 shot, %d rounds: tesseract command %.2f s, engine %.2f s, ratio %.2f\n",
                rounds, theirs / rounds, ours / rounds, ours / theirs);
    std::printf("the command with OMP_THREAD_LIMIT=1: %.2f s, ratio %.2f\n", theirsOne / rounds,
                ours / theirsOne);
    return 0;
}

// Redacts the desktop shot shots times, each time with the engine next() gives; the
// seconds of each shot.
template <class F> std::vector<double> RedactShots(int shots, F next) {
    Bitmap32 desktop;
    desktop.FromQImage(DesktopShot());
    const TRedaction redaction = RedactionOf(TRedactionDefaults{}, 3);
    std::vector<double> seconds;
    for (int i = 0; i < shots; ++i) {
        Bitmap32 shot = desktop;
        QString error;
        QElapsedTimer timer;
        timer.start();
        const int found =
            RedactSensitiveText(shot, next(), {QStringLiteral("eng")}, redaction, error);
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        // A line is printed only for an error or a shot where nothing was found.
        if (!error.isEmpty() || found == 0)
            std::printf("shot %d: %d found %s\n", i + 1, found, qPrintable(error));
        // Only the first redacted shot is saved, and only when KAPTO_OCR_SHOTS is set.
        if (i == 0 && !qEnvironmentVariableIsEmpty("KAPTO_OCR_SHOTS"))
            shot.ToQImage().save(
                QDir(qEnvironmentVariable("KAPTO_OCR_SHOTS")).filePath("ocr-desktop-redacted.png"));
    }
    return seconds;
}

// Runs the five shots once with a new engine from MakeOcrEngine for every shot and once with a
// single engine, and prints each shot's seconds.
int Redact() {
    const int shots = 5;
    TSharedOcrEngine fresh;
    const auto each = RedactShots(shots, [&]() -> TOcrEngine& {
        fresh = MakeOcrEngine();
        return *fresh;
    });
    const TSharedOcrEngine kept = MakeOcrEngine();
    const auto one = RedactShots(shots, [&]() -> TOcrEngine& { return *kept; });
    std::printf("1920x1080 shot, %d workers, seconds per shot:\n", kept->Workers());
    for (const auto& [name, times] :
         {std::pair{"a fresh engine per shot", each}, std::pair{"one engine kept", one}}) {
        std::printf("  %-24s", name);
        for (double t : times)
            std::printf(" %6.2f", t);
        // The first shot is left out; the other four are sorted and index 2, the third smallest,
        // is printed as the median.
        std::vector<double> later(times.begin() + 1, times.end());
        std::sort(later.begin(), later.end());
        std::printf("   (after the first: median %.2f)\n", later[later.size() / 2]);
    }
    // Loads tells how often the kept engine loaded its language data over its five shots.
    std::printf("the language data loaded %d times by the kept engine\n", kept->Loads());
    return 0;
}

// For the fixture picture with that name, prints each band's rows and dark flag and saves its
// prepared form as band-0.png, band-1.png and so on; an unknown name prints nothing and still
// returns 0.
int Bands(const QString& name, const QString& folder) {
    for (const TFixtureShot& s : RenderFixture()) {
        if (s.FName != name) continue;
        const QImage grey = ToGrey(s.FPicture);
        const TOcrPrepareOptions options;
        int i = 0;
        for (const TOcrBand& band : SplitIntoBands(grey, 3, options.FMinBandHeight)) {
            std::printf("band %d: rows %d-%d dark %d\n", i, band.FTop, band.FBottom,
                        int(IsDarkBand(grey, band)));
            PrepareBand(grey, band, options)
                .save(QDir(folder).filePath(QStringLiteral("band-%1.png").arg(i++)));
        }
    }
    return 0;
}

// The lines read from a picture file, with their boxes, and the kinds found in each.
int Read(const QString& file) {
    // Returns 1 when the file cannot be read as a picture.
    const QImage picture(file);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 1;
    }
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    const TOcrResult result = engine.Recognize(picture, {QStringLiteral("eng")});
    // One line per recognised line: left, top, width and height of its box, then its text.
    for (int l = 0; l < int(result.FLines.size()); ++l) {
        const QRect b = result.FLines[std::size_t(l)].FBox;
        std::printf("%4d,%4d %4dx%3d  %s\n", b.left(), b.top(), b.width(), b.height(),
                    qPrintable(result.LineText(l)));
    }
    // A finding may cover several boxes, and each gets its own line.
    for (const TSensitiveFinding& f : FindSensitive(result))
        for (const QRect& r : f.FRects)
            std::printf("found %s at %d,%d %dx%d\n", qPrintable(SensitiveKindName(f.FKind)),
                        r.left(), r.top(), r.width(), r.height());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen only when there is no DISPLAY.
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program, so the mode is args[1]; bands needs two more arguments and read one,
    // and anything else prints the usage and returns 2.
    if (args.size() >= 2 && args[1] == QLatin1String("sweep")) return Sweep();
    if (args.size() >= 2 && args[1] == QLatin1String("command")) return Command();
    if (args.size() >= 2 && args[1] == QLatin1String("redact")) return Redact();
    if (args.size() >= 4 && args[1] == QLatin1String("bands")) return Bands(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QLatin1String("read")) return Read(args[2]);
    std::fprintf(
        stderr, "usage: bench_ocr sweep | command | redact | bands <name> <folder> | read <png>\n");
    return 2;
}
