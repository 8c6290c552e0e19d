/*
 * Runs the tesseract command on pictures. ReadTexts saves each image as a PNG in a temporary
 * folder and starts a process for it, with at most kAtOnce running. It collects each result into
 * its image's slot, so the texts keep input order. ReadText wraps one image, and DrawTextLines
 * paints text to read.
 */
#include "support/Ocr.h"

#include <QFont>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace {
constexpr int kAtOnce = 3;
// A run that has not finished after five minutes counts as failed.
constexpr int kTimeoutMs = 300000;

struct TRun {
    std::size_t Index;
    std::unique_ptr<QProcess> Process;
};

std::unique_ptr<QProcess> Start(const QString& path, const QStringList& extraArgs) {
    auto p = std::make_unique<QProcess>();
    // One thread each: the test programs run side by side on few cores.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OMP_THREAD_LIMIT", "1");
    p->setProcessEnvironment(env);
    // The output name stdout makes tesseract print the text instead of writing a file.
    p->start("tesseract", QStringList{path, "stdout"} + extraArgs);
    return p;
}

// Waits for the run to end; its text, or empty with error set.
QString Finish(QProcess& p, QString& error) {
    if (!p.waitForFinished(kTimeoutMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        // Only the first failure's message is kept; the process is then killed and waited for.
        if (error.isEmpty())
            error = "tesseract did not run (install tesseract-ocr and tesseract-ocr-eng): " +
                    p.errorString() + " " + QString::fromUtf8(p.readAllStandardError());
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}
} // namespace

bool OcrAvailable() {
    return !QStandardPaths::findExecutable("tesseract").isEmpty();
}

QString ReadText(const QImage& image, QString& error, const QStringList& extraArgs) {
    return ReadTexts({image}, error, extraArgs).front();
}

std::vector<QString> ReadTexts(const std::vector<QImage>& images, QString& error,
                               const QStringList& extraArgs) {
    std::vector<QString> texts(images.size());
    QTemporaryDir dir;
    std::deque<TRun> running;
    const auto finishOldest = [&] {
        texts[running.front().Index] = Finish(*running.front().Process, error);
        running.pop_front();
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        // With five images, 0 to 2 start at once, image 3 waits for 0 and image 4 for 1, and the
        // loop below collects 2, 3 and 4.
        if (running.size() == kAtOnce) finishOldest();
        const QString path = dir.filePath(QString("picture%1.png").arg(i));
        if (!images[i].save(path)) {
            error = "cannot write " + path;
            // A picture that cannot be saved keeps an empty text, and this message replaces any
            // earlier error.
            continue;
        }
        running.push_back({i, Start(path, extraArgs)});
    }
    while (!running.empty())
        finishOldest();
    return texts;
}

void DrawTextLines(QImage& image, const QStringList& lines, QPoint first, int step, int pixels) {
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(first + QPoint(0, step * i), lines[i]);
}
