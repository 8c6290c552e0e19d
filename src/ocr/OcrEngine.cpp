/*
 * Finds the Tesseract language data, picks the usable languages and reads a picture split into
 * bands across threads. Recognize turns the picture grey, cuts it into bands and runs up to
 * FWorkers workers, the calling thread being one, which take band indices from a shared counter.
 * Each worker borrows a TSlot recogniser from the idle pool at its first band and returns it when
 * it stops. Progress is counted in band pixels: each band's monitor adds its share to a shared
 * sum, which notify turns into a rising percentage. The words of all bands are merged and arranged
 * after every thread has joined.
 */
#include "ocr/OcrEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <thread>

// TESSDATA_PREFIX and its tessdata subfolder are tried before the fixed system folders; the first
// folder holding any .traineddata file wins.
QString OcrDataPath() {
    QStringList candidates;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) candidates << prefix << prefix + QStringLiteral("/tessdata");
    candidates << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
               << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata")
               << QStringLiteral("/usr/share/tessdata");
    for (const QString& dir : candidates)
        if (!QDir(dir).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty())
            return QDir(dir).absolutePath();
    return {};
}

QStringList InstalledOcrLanguages() {
    const QString path = OcrDataPath();
    if (path.isEmpty()) return {};
    // Only plain names are kept, so they can be joined with '+' into one language string; osd is
    // orientation data, not a language.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    QStringList languages;
    for (const QFileInfo& file :
         QDir(path).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name)) {
        const QString name = file.completeBaseName();
        if (name != QLatin1String("osd") && plain.match(name).hasMatch()) languages << name;
    }
    return languages;
}

QStringList UsableOcrLanguages(const QStringList& wanted) {
    const QStringList installed = InstalledOcrLanguages();
    QStringList usable;
    for (const QString& language : wanted)
        if (installed.contains(language) && !usable.contains(language)) usable << language;
    // Duplicates are dropped. When no wanted language is installed, eng is used if present, else
    // the first installed name in alphabetical order; with nothing installed the list is empty.
    if (usable.isEmpty() && !installed.isEmpty())
        usable << (installed.contains(QLatin1String("eng")) ? QStringLiteral("eng")
                                                            : installed.first());
    return usable;
}

struct TOcrEngine::TSlot {
    tesseract::TessBaseAPI FApi;
    QString FLanguages;
};

TOcrEngine::TOcrEngine(int workers) : FWorkers(std::max(1, workers)) {}

TOcrEngine::~TOcrEngine() {
    // Only idle slots are ended; a slot still borrowed is not in FIdle.
    for (auto& slot : FIdle)
        slot->FApi.End();
}

QString TOcrEngine::LastError() const {
    std::lock_guard guard(FLock);
    return FLastError;
}

int TOcrEngine::Loads() const {
    std::lock_guard guard(FLock);
    return FLoads;
}

TSharedOcrEngine MakeOcrEngine() {
    return std::make_shared<TOcrEngine>(std::clamp(QThread::idealThreadCount(), 1, 4));
}

// Choosing a slot happens under the lock, but loading language data happens outside it, so other
// workers can borrow and return slots meanwhile. A slot loaded with other languages is ended and
// reloaded.
std::unique_ptr<TOcrEngine::TSlot> TOcrEngine::Borrow(const QString& languages) {
    std::unique_ptr<TSlot> slot;
    {
        std::lock_guard guard(FLock);
        // One already loaded with these languages, else any idle one.
        auto it = std::find_if(FIdle.begin(), FIdle.end(),
                               [&](const auto& s) { return s->FLanguages == languages; });
        if (it == FIdle.end() && !FIdle.empty()) it = FIdle.begin();
        if (it != FIdle.end()) {
            slot = std::move(*it);
            FIdle.erase(it);
        }
    }
    if (!slot) slot = std::make_unique<TSlot>();
    if (slot->FLanguages != languages) {
        slot->FApi.End();
        // Cleared before Init so a failed load leaves no stale name; on failure the slot is
        // destroyed and nullptr returned. FLoads counts failed attempts too.
        slot->FLanguages.clear();
        const QByteArray path = OcrDataPath().toLocal8Bit();
        {
            std::lock_guard guard(FLock);
            ++FLoads;
        }
        if (slot->FApi.Init(path.constData(), languages.toLatin1().constData(),
                            tesseract::OEM_LSTM_ONLY) != 0) {
            std::lock_guard guard(FLock);
            FLastError = QStringLiteral("The text recognition data for \"%1\" could not be loaded.")
                             .arg(languages);
            return nullptr;
        }
        slot->FApi.SetPageSegMode(tesseract::PSM_AUTO);
        // The engine's own notes ("Empty page!!") are no concern of the user's.
        slot->FApi.SetVariable("debug_file", "/dev/null");
        // Screen text: no dictionary guesses that turn codes and names into words.
        slot->FApi.SetVariable("load_system_dawg", "0");
        slot->FApi.SetVariable("load_freq_dawg", "0");
        slot->FLanguages = languages;
    }
    return slot;
}

void TOcrEngine::GiveBack(std::unique_ptr<TSlot> slot) {
    std::lock_guard guard(FLock);
    FIdle.push_back(std::move(slot));
}

namespace {

// The narrowest stretch of light or dark ground read apart from its neighbours: wider
// than a button or a selected word, narrower than any window.
constexpr int kMinGroundWidth = 64;

// Tesseract's network code opens OpenMP teams of its own for every line. Beside our
// workers (one per core) those teams only oversubscribe the cores, and their threads
// spin while they wait: the same picture reads three to four times slower. Each
// worker therefore runs the engine's parallel regions on itself alone. The setting
// belongs to the calling thread; a build without OpenMP has no such function.
void KeepOpenMpOnThisThread() {
    using TSetLevels = void (*)(int);
    static const auto setLevels =
        reinterpret_cast<TSetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setLevels) setLevels(0);
}

// What a band's monitor callbacks reach through tesseract::ETEXT_DESC::cancel_this.
struct TBandWatch {
    const std::atomic_bool* FCancel = nullptr;
    std::atomic_int* FDone = nullptr; // shared: the sum of every band's weighted progress
    int FWeight = 0;                  // pixels of this band
    int FReported = 0;                // this band's share already added to FDone
    std::function<void()> FNotify;
};

// Returning true makes Tesseract stop the current band.
bool CancelCheck(void* data, int) {
    auto* watch = static_cast<TBandWatch*>(data);
    return watch->FCancel && watch->FCancel->load();
}

// Turns the band's percentage into pixels of its weight and adds only the increase to the shared
// sum, so no band counts twice. Example: weight 10000, progress 30 then 55 adds 3000, then 2500.
bool ProgressCheck(tesseract::ETEXT_DESC* monitor, int, int, int, int) {
    auto* watch = static_cast<TBandWatch*>(monitor->cancel_this);
    const int share = watch->FWeight * std::clamp(int(monitor->progress), 0, 100) / 100;
    if (share > watch->FReported) {
        watch->FDone->fetch_add(share - watch->FReported);
        watch->FReported = share;
        if (watch->FNotify) watch->FNotify();
    }
    return true;
}

// Maps word boxes from the prepared band back to picture coordinates: divide by the scale,
// subtract the margin, add the band origin, with right and bottom rounded up and made inclusive.
// Example: scale 2, margin 4, band left 100, box 10..31 gives 101..111. Boxes are then clipped to
// the band, and those lying in the margin alone are dropped.
void CollectWords(tesseract::TessBaseAPI& api, const TOcrBand& band,
                  const TOcrPrepareOptions& options, int width, std::vector<TOcrWord>& words) {
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return;
    const int scale = std::max(1, options.FScale), m = options.FMargin;
    do {
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        // continue in a do-while goes to the Next() test, so skipped words still advance the
        // iterator.
        if (!text) continue;
        const QString word = QString::fromUtf8(text.get()).trimmed();
        if (word.isEmpty()) continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) continue;
        QRect box(QPoint(left / scale - m + band.FLeft, top / scale - m + band.FTop),
                  QPoint((right + scale - 1) / scale - m - 1 + band.FLeft,
                         (bottom + scale - 1) / scale - m - 1 + band.FTop));
        box = box.intersected(
            QRect(QPoint(band.FLeft, band.FTop), QPoint(band.Right(width) - 1, band.FBottom - 1)));
        if (box.isEmpty()) continue;
        words.push_back({word, box, it->Confidence(tesseract::RIL_WORD), 0});
    } while (it->Next(tesseract::RIL_WORD));
}

} // namespace

TOcrResult TOcrEngine::Recognize(const QImage& picture, const QStringList& languages,
                                 const TOcrPrepareOptions& options, const TProgress& progress,
                                 const std::atomic_bool* cancel) {
    TOcrResult result;
    {
        // Cleared first so LastError speaks only of this call.
        std::lock_guard guard(FLock);
        FLastError.clear();
    }
    const QStringList usable = UsableOcrLanguages(languages);
    if (usable.isEmpty()) {
        std::lock_guard guard(FLock);
        FLastError = QStringLiteral("No text recognition languages are installed.");
        return result;
    }
    const QString joined = usable.join(QLatin1Char('+'));
    const QImage grey = ToGrey(picture);
    // Bands of rows, each cut where windows of light and of dark ground meet.
    std::vector<TOcrBand> bands;
    for (const TOcrBand& rows : SplitIntoBands(grey, 3, options.FMinBandHeight))
        for (const TOcrBand& part : SplitByGround(grey, rows, kMinGroundWidth))
            bands.push_back(part);
    // The pixel count of all bands, the denominator of the percentage.
    int total = 0;
    for (const TOcrBand& b : bands)
        total += b.Height() * (b.Right(grey.width()) - b.FLeft);

    std::atomic_int next{0}, done{0};
    std::atomic_bool failed{false}, stopped{false};
    std::mutex reportLock;
    int reported = -1;
    // Called from every worker; the lock and reported keep percentages strictly rising even when
    // bands finish out of order.
    auto notify = [&] {
        if (!progress || total == 0) return;
        std::lock_guard guard(reportLock);
        const int percent = std::min(100, done.load() * 100 / total);
        if (percent > reported) {
            reported = percent;
            progress(percent);
        }
    };
    // Each band writes only its own list, so results need no lock, and merging by index keeps band
    // order.
    std::vector<std::vector<TOcrWord>> found(bands.size());
    auto work = [&] {
        KeepOpenMpOnThisThread();
        std::unique_ptr<TSlot> slot;
        // Cancel is checked before each band. A failed load stops only this worker; others go on
        // with their own slots.
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= int(bands.size())) break;
            if (cancel && cancel->load()) {
                stopped = true;
                break;
            }
            if (!slot) slot = Borrow(joined);
            if (!slot) {
                failed = true;
                break;
            }
            const TOcrBand& band = bands[std::size_t(i)];
            const QImage piece = PrepareBand(grey, band, options);
            slot->FApi.SetImage(piece.constBits(), piece.width(), piece.height(), 1,
                                int(piece.bytesPerLine()));
            // The resolution follows the preparation scale: scale 2 reports 192 dpi.
            slot->FApi.SetSourceResolution(96 * std::max(1, options.FScale));
            const int weight = band.Height() * (band.Right(grey.width()) - band.FLeft);
            TBandWatch watch{cancel, &done, weight, 0, notify};
            tesseract::ETEXT_DESC monitor;
            monitor.cancel = &CancelCheck;
            monitor.cancel_this = &watch;
            monitor.progress_callback2 = &ProgressCheck;
            const bool ok = slot->FApi.Recognize(&monitor) == 0;
            if (cancel && cancel->load()) stopped = true;
            // Words of a band read while cancel was set are discarded even when Recognize
            // succeeded.
            if (ok && !stopped)
                CollectWords(slot->FApi, band, options, grey.width(), found[std::size_t(i)]);
            slot->FApi.Clear();
            // The share the callbacks did not report is added, so done reaches total even for
            // failed or cancelled bands.
            if (watch.FReported < weight) done.fetch_add(weight - watch.FReported);
            notify();
        }
        if (slot) GiveBack(std::move(slot));
    };
    // The calling thread is one worker, so threads - 1 helpers start; with no bands none start and
    // work returns at once.
    const int threads = std::min<int>(FWorkers, int(bands.size()));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();

    std::vector<TOcrWord> words;
    for (auto& list : found)
        for (TOcrWord& w : list)
            words.push_back(std::move(w));
    result = ArrangeWords(std::move(words));
    result.FCancelled = stopped.load();
    // A failure with nothing read is not reported as cancelled; Borrow has put the reason in
    // LastError.
    if (failed && result.FWords.empty()) result.FCancelled = false;
    return result;
}
