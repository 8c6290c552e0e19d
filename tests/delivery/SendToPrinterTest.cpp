// The printer destination through a private CUPS scheduler with cups-pdf; the
// printed page is read back with pdftoppm.
#include "delivery/CupsTestServer.h"
#include "delivery/DeliveryRecorder.h"
#include "delivery/USendTo.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

// At 24 pixels per inch one pixel of the read-back page covers 72 / 24 = 3 points, which sets both
// the pixel-to-point conversion in PrintAndRead and the tolerance in ExpectNear.
constexpr int Dpi = 24; // resolution of the read-back page

// Both sizes are in points, so they compare directly with the printable area that PrintableArea
// gets in QPageLayout::Point units.
struct Box {
    QRectF red;  // the picture's pixels on the rendered page, in points
    QSizeF page; // the page in points
};

// Deletes only files matching Kapto*.pdf in the cups-pdf output folder, so a later wait for that
// pattern can only be satisfied by a new job.
void RemovePdfs() {
    QDir pdfs(CupsTestServer::PdfFolder());
    for (const QString& f : pdfs.entryList({"Kapto*.pdf"}, QDir::Files))
        pdfs.remove(f);
}

// Removes earlier PDFs, lets print() run, then renders the new PDF and finds the
// red picture on it; a landscape page is turned back upright.
std::optional<Box> PrintAndRead(CupsTestServer& cups, const std::function<bool()>& print,
                                bool landscape = false) {
    // Clearing first guarantees that found[0] below is the PDF of this print and not one left from
    // an earlier case.
    RemovePdfs();
    QDir pdfs(CupsTestServer::PdfFolder());
    // The scheduler must be idle before the folder is searched; a failed print or a scheduler that
    // never idles yields nullopt.
    if (!print() || !cups.WaitIdle()) return std::nullopt;
    QStringList found;
    WaitFor([&] {
        found = pdfs.entryList({"Kapto*.pdf"}, QDir::Files);
        return !found.isEmpty();
    });
    // WaitFor's own result is not used, so an empty list after waiting is the sign that no PDF
    // appeared.
    if (found.isEmpty()) return std::nullopt;
    QTemporaryDir out;
    // With -singlefile pdftoppm renders only the first page and writes it as page.png without a
    // page-number suffix, which is the name read back below.
    if (!RunServed(QStringLiteral("pdftoppm"), {"-r", QString::number(Dpi), "-png", "-singlefile",
                                                pdfs.filePath(found[0]), out.filePath("page")}))
        return std::nullopt;
    QImage page(out.filePath(QStringLiteral("page.png")));
    // Rotating a null image still gives a null image, so the check after the rotation still
    // catches a missing or unreadable PNG.
    if (landscape) page = page.transformed(QTransform().rotate(90));
    if (page.isNull()) return std::nullopt;
    // A null QRect united with a one-pixel rect becomes that pixel, so the loop grows the bounding
    // box of all red pixels; with no red pixel it stays null and has zero width.
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // Pure red 255,0,0 passes, and so do reddish pixels near it; the white page and grey
            // pixels fail because their green and blue are high.
            if (qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90) red |= QRect(x, y, 1, 1);
        }
    // Each pixel is 3 points: red pixels spanning x 10..19 give QRect(10, y, 10, h), which becomes
    // left 30 and width 30 points.
    const double pt = 72.0 / Dpi;
    return Box{QRectF(red.x() * pt, red.y() * pt, red.width() * pt, red.height() * pt),
               QSizeF(page.width() * pt, page.height() * pt)};
}

// The printable area of the default queue in points, as the print dialog would show it.
QRectF PrintableArea(bool portrait) {
    QPrinter p(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    p.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // paintRect is the area inside the margins, placed in page coordinates, so its top-left is
    // where a picture at the printable origin starts.
    return p.pageLayout().paintRect(QPageLayout::Point);
}

void ExpectNear(const QRectF& got, const QRectF& want, const char* what) {
    // Two pixels, that is 6 points, allows for the rounding of both edges of the box to the pixel
    // grid.
    const double tolerance = 2 * 72.0 / Dpi;
    EXPECT_NEAR(got.left(), want.left(), tolerance) << what;
    EXPECT_NEAR(got.top(), want.top(), tolerance) << what;
    EXPECT_NEAR(got.width(), want.width(), tolerance) << what;
    EXPECT_NEAR(got.height(), want.height(), tolerance) << what;
}

Bitmap32 RedBitmap(int width, int height) {
    Bitmap32 b(width, height);
    b.Clear(0xFFFF0000u);
    return b;
}

// One scheduler for the suite: the print system keeps its first connection.
class SendToPrinterTest : public ::testing::Test {
protected:
    // A failed start leaves server null and the reason in error; SetUp then fails every test with
    // that reason instead of crashing on a null scheduler.
    static void SetUpTestSuite() {
        server = new CupsTestServer;
        if (!server->Start(&error)) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        RemovePdfs();
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server) << error.toStdString(); }

    static inline CupsTestServer* server = nullptr;
    static inline QString error;
    // Restores Config after each test, so the printer settings changed below do not reach other
    // suites.
    ScopedDeliveryState state;
    DeliveryRecorder ui;
};

TEST_F(SendToPrinterTest, PictureSitsTopLeftScaledOrStretchedInEitherOrientation) {
    CupsTestServer& cups = *server;
    Config.ShowMessage = false;
    // KaptoPDF is the queue whose output lands in the cups-pdf folder that PrintAndRead reads.
    Config.DstPrinterName = QStringLiteral("KaptoPDF");

    struct Case {
        const char* name;
        int width, height;
        bool portrait, fit;
    } cases[] = {
        {"wide picture, portrait, proportional", 200, 100, true, false},
        {"tall picture, landscape, proportional", 100, 400, false, false},
        {"portrait, fit to page", 200, 100, true, true},
        {"landscape, fit to page", 100, 400, false, true},
    };
    for (const Case& c : cases) {
        state.Picture = RedBitmap(c.width, c.height);
        Config.DstPrinterPortrait = c.portrait;
        Config.DstPrinterFitToPage = c.fit;
        // Landscape pages are turned so that their width exceeds their height, as the orientation
        // check below expects.
        const auto box = PrintAndRead(
            cups, [this] { return SendToPrinter(state.Picture); }, !c.portrait);
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(box->page.width() < box->page.height(), c.portrait) << c.name;
        const QRectF area = PrintableArea(c.portrait);
        QRectF want = area;
        // Fit to page stretches the picture over the whole printable area, so want stays equal to
        // area.
        if (!c.fit) {
            // The smaller ratio keeps the picture inside both sides: a 200 x 100 picture in a 540
            // x 720 area gives min(2.7, 7.2) = 2.7, so 540 x 270 at the area's top-left.
            const double scale = std::min(area.width() / c.width, area.height() / c.height);
            want.setSize(QSizeF(c.width * scale, c.height * scale));
        }
        ExpectNear(box->red, want, c.name);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SendToPrinterTest, NamedQueueIsUsedAndAnUnknownNamePrintsOnTheDefault) {
    CupsTestServer& cups = *server;
    // The scheduler is shared by the suite, so only jobs after this snapshot belong to this test.
    const QStringList before = cups.CompletedJobs();
    state.Picture = RedBitmap(50, 50);
    Config.DstPrinterPortrait = true;

    Config.DstPrinterName = QStringLiteral("KaptoOther");
    ASSERT_TRUE(SendToPrinter(state.Picture));
    ASSERT_TRUE(cups.WaitIdle());
    QStringList jobs = cups.CompletedJobs().mid(before.size());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].startsWith(QLatin1String("KaptoOther-")));
    // KaptoOther does not write into the cups-pdf folder; its output file must simply be
    // non-empty.
    EXPECT_GT(QFileInfo(cups.OtherOutput()).size(), 0);

    // A name that matches no queue falls back to the default queue, which is KaptoPDF here.
    Config.DstPrinterName = QStringLiteral("Printer that was removed");
    const auto box = PrintAndRead(cups, [this] { return SendToPrinter(state.Picture); });
    ASSERT_TRUE(box);
    EXPECT_GT(box->red.width(), 0);
    jobs = cups.CompletedJobs().mid(before.size());
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(jobs[1].startsWith(QLatin1String("KaptoPDF-")));
}

TEST(SendToPrinter, NoPrinterAtAllIsAFailure) {
    QTemporaryDir empty;
    // Pointing the client at a socket in an empty folder leaves no scheduler to answer, so no
    // printer is visible.
    ScopedCupsServer noCups(empty.filePath("none.sock"));
    ScopedDeliveryState state;
    state.Picture = RedBitmap(5, 5);
    QString why;
    EXPECT_FALSE(SendToPrinter(state.Picture, why));
    EXPECT_EQ(why, QStringLiteral("No printer is installed"));
}

} // namespace
