// The engine: bands, languages, and a reading off the UI thread with progress,
// result and cancelling, the way a window uses it.
#include "ocr/OcrEngine.h"
#include "ocr/OcrTask.h"
#include "ocr/TextSettings.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QImage TextPicture(int lines, bool dark = false) {
    QImage picture(700, 40 + lines * 40, QImage::Format_ARGB32);
    picture.fill(dark ? QColor(20, 20, 20) : QColor(Qt::white));
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(dark ? QColor(220, 220, 220) : QColor(Qt::black));
    for (int i = 0; i < lines; ++i)
        painter.drawText(20, 40 + i * 40, QStringLiteral("Line %1 holds plain words").arg(i + 1));
    painter.drawLine(5, 0, 5, picture.height()); // a frame edge through every band
    return picture;
}

} // namespace

TEST(OcrPrepare, CutsBandsAtRowsWithoutTextAndSkipsFlatOnes) {
    QImage grey = ToGrey(TextPicture(3));
    const auto bands = SplitIntoBands(grey, 3, 1);
    ASSERT_EQ(bands.size(), 3u);
    for (std::size_t i = 0; i + 1 < bands.size(); ++i)
        EXPECT_EQ(bands[i].FBottom, bands[i + 1].FTop);
    EXPECT_TRUE(SplitIntoBands(ToGrey(TextPicture(0)), 3, 1).empty());
    EXPECT_TRUE(SplitIntoBands(QImage(), 3, 1).empty());
    // Thin bands are joined up to the minimum height.
    EXPECT_EQ(SplitIntoBands(grey, 3, 200).size(), 1u);
    EXPECT_TRUE(IsDarkBand(ToGrey(TextPicture(1, true)), {0, 40}));
    EXPECT_FALSE(IsDarkBand(grey, {0, 40}));
}

TEST(OcrPrepare, GreyReusesItsOwnMemoryButNeverWritesIntoAShared) {
    const QImage light = TextPicture(2), dark = TextPicture(2, true);
    QImage grey;
    ToGrey(light, grey);
    EXPECT_EQ(grey, ToGrey(light));
    const uchar* memory = grey.constBits();
    ToGrey(dark, grey);
    EXPECT_EQ(grey.constBits(), memory); // warm pages
    EXPECT_EQ(grey, ToGrey(dark));
    const QImage reading = grey; // a worker still holds it
    ToGrey(light, grey);
    EXPECT_EQ(reading, ToGrey(dark));
    EXPECT_EQ(grey, ToGrey(light));
    EXPECT_EQ(ToGrey(grey).constBits(), grey.constBits()); // grey stays as it is
}

TEST(OcrEngine, ListsInstalledLanguagesAndFallsBackToThem) {
    const QStringList installed = InstalledOcrLanguages();
    ASSERT_TRUE(installed.contains(QStringLiteral("eng")));
    EXPECT_FALSE(installed.contains(QStringLiteral("osd")));
    EXPECT_EQ(
        UsableOcrLanguages({QStringLiteral("xx"), QStringLiteral("eng"), QStringLiteral("eng")}),
        QStringList{QStringLiteral("eng")});
    EXPECT_EQ(UsableOcrLanguages({QStringLiteral("../../etc/passwd")}),
              QStringList{QStringLiteral("eng")});
}

TEST(OcrEngine, TextSettingsKeepOnlyPlainLanguageNames) {
    TKeyedSettings keyed;
    EXPECT_EQ(ReadTextSettings(keyed).FLanguages, QStringList{QStringLiteral("eng")});
    EXPECT_FALSE(ReadTextSettings(keyed).FRedactEveryShot);
    keyed.SetList(kTextLanguagesKey,
                  {QStringLiteral("deu"), QStringLiteral("a/b"), QStringLiteral("eng")});
    keyed.SetText(kRedactEveryShotKey, QStringLiteral("yes"));
    const TTextSettings text = ReadTextSettings(keyed);
    EXPECT_EQ(text.FLanguages, (QStringList{QStringLiteral("deu"), QStringLiteral("eng")}));
    EXPECT_TRUE(text.FRedactEveryShot);
    TKeyedSettings written;
    WriteTextSettings(text, written);
    EXPECT_EQ(ReadTextSettings(written).FLanguages, text.FLanguages);
}

TEST(OcrTask, ReadsOffTheUiThreadWithProgressAndCancels) {
    const TSharedOcrEngine engine = std::make_shared<TOcrEngine>(2);
    TOcrTask task;
    QSignalSpy progress(&task, &TOcrTask::Progress);
    QSignalSpy finished(&task, &TOcrTask::Finished);
    ASSERT_TRUE(task.Start(engine, TextPicture(4, true), {QStringLiteral("eng")}));
    EXPECT_FALSE(task.Start(engine, TextPicture(1), {QStringLiteral("eng")})); // one at a time
    ASSERT_TRUE(finished.wait(60000));
    const auto result = finished.takeFirst().at(0).value<TOcrResult>();
    EXPECT_EQ(result.Text(),
              "Line 1 holds plain words\nLine 2 holds plain words\nLine 3 holds plain words\n"
              "Line 4 holds plain words");
    EXPECT_FALSE(result.FCancelled);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    for (int i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].at(0).toInt(), progress[i - 1].at(0).toInt());
    EXPECT_FALSE(task.Running());

    // Cancelled at once: the result comes back marked, without every line.
    ASSERT_TRUE(task.Start(engine, TextPicture(60), {QStringLiteral("eng")}));
    task.Cancel();
    ASSERT_TRUE(finished.wait(60000));
    const auto cancelled = finished.takeFirst().at(0).value<TOcrResult>();
    EXPECT_TRUE(cancelled.FCancelled);
    EXPECT_LT(cancelled.FLines.size(), 60u);
}

TEST(OcrTask, DestroyedWhileReadingWaitsForItsWorker) {
    auto task = std::make_unique<TOcrTask>();
    ASSERT_TRUE(
        task->Start(std::make_shared<TOcrEngine>(2), TextPicture(30), {QStringLiteral("eng")}));
    task.reset(); // must neither crash nor leave a worker touching the task
    SUCCEED();
}

namespace {

// The nice value of each thread of this process, by thread id.
std::map<int, int> ThreadNiceValues() {
    std::map<int, int> nice;
    for (const QString& id : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // After the name in brackets: state is field 3, nice field 19.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16) nice[id.toInt()] = fields[16].toInt();
    }
    return nice;
}

} // namespace

TEST(OcrTask, ReadsWithTheEngineItWasGivenAtALowerPriorityThanTheUi) {
    auto engine = std::make_shared<TOcrEngine>(2);
    const std::weak_ptr<TOcrEngine> watch = engine;
    TOcrTask task;
    QSignalSpy finished(&task, &TOcrTask::Finished);
    const int uiNice = getpriority(PRIO_PROCESS, 0);
    ASSERT_TRUE(task.Start(engine, TextPicture(12), {QStringLiteral("eng")}));
    engine.reset(); // the reading keeps it
    // While the reading runs, its threads give way to the UI thread, which stays as it was.
    int lowered = 0;
    for (int i = 0; i < 200 && !lowered && task.Running(); ++i) {
        for (const auto& [id, nice] : ThreadNiceValues())
            if (nice >= uiNice + 5) ++lowered;
        QTest::qWait(10);
    }
    EXPECT_GT(lowered, 0);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.takeFirst().at(0).value<TOcrResult>().FLines.size(), 12u);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), uiNice);
    EXPECT_EQ(ThreadNiceValues()[int(getpid())], uiNice);
    // Done, the worker let go of the engine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.expired(); }, 5000));
}
