/*
 * Runs the Wayland test stack's external tools (foot, swaymsg, grim) as blocking QProcess calls
 * with timeouts, and compares bitmaps channel by channel. GrimPicture has grim write a PPM into a
 * temporary directory, loads it with QImage and makes every pixel opaque, so a captured Bitmap32
 * can be checked against it through Difference. UnturnOutputs sets both headless outputs'
 * transform to normal, then polls swaymsg get_outputs until no output reports another transform.
 * StartTerminal and TerminalLog share the caller's QProcess: the first starts it with merged
 * channels, the second reads what it printed.
 */
#include "platform/wayland/StackTools.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <sstream>

bool StartTerminal(QProcess& terminal, const QString& appId) {
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    // foot runs "sleep 3600" rather than a shell, so the window stays mapped for up to an hour;
    // the merged channels let TerminalLog read stdout and stderr together.
    terminal.start(QStringLiteral("foot"), {QStringLiteral("--app-id"), appId,
                                            QStringLiteral("sleep"), QStringLiteral("3600")});
    return terminal.waitForStarted();
}

std::string TerminalLog(QProcess& terminal) {
    // exitCode only means something once the process has ended, hence the state check first.
    std::string state = terminal.state() == QProcess::NotRunning
                            ? "foot ended with " + std::to_string(terminal.exitCode())
                            : std::string("foot runs");
    return state + "; it printed:\n" + terminal.readAll().toStdString() + "\n" +
           terminal.errorString().toStdString();
}

bool SwayMsg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("swaymsg"), args);
    // A swaymsg still running after ten seconds counts as a failure, like a non-zero exit.
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

bool GrimIsTheReference() {
    const QStringList outputs = qEnvironmentVariable("KAPTO_STACK_OUTPUTS").split(QLatin1Char(','));
    return outputs.size() != 1 || outputs[0].endsWith(QStringLiteral("@1"));
}

Bitmap32 GrimPicture() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grim.ppm"));
    QProcess p;
    p.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), file});
    Bitmap32 picture;
    // A timeout, a non-zero exit or an unreadable file all return the empty bitmap, which
    // Difference reports as a size mismatch.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return picture;
    QImage image(file);
    if (image.isNull()) return picture;
    // After the conversion each scan line holds one 32-bit 0xAARRGGBB word per pixel, read
    // directly as TColor32 below.
    image = image.convertToFormat(QImage::Format_ARGB32);
    picture.SetSize(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const TColor32*>(image.constScanLine(y));
        TColor32* out = picture.ScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = in[x] | 0xFF000000u;
    }
    return picture;
}

namespace {
// Each of the four 8-bit channels is compared on its own: with tolerance 1, 0xFF102030 and
// 0xFF112031 are near, but 0xFF102032 is not.
bool Near(TColor32 a, TColor32 b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
} // namespace

std::string Difference(const Bitmap32& expected, const Bitmap32& actual, int tolerance) {
    std::ostringstream s;
    // A size mismatch is reported alone, without comparing any pixels.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        s << "size " << actual.Width() << "x" << actual.Height() << ", expected "
          << expected.Width() << "x" << expected.Height();
        return s.str();
    }
    long count = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        const TColor32* e = expected.ScanLine(y);
        const TColor32* a = actual.ScanLine(y);
        for (int x = 0; x < expected.Width(); ++x) {
            if (Near(e[x], a[x], tolerance)) continue;
            // Only the first differing pixel is described, in hex, while the count goes on, so an
            // empty result means every pixel is within tolerance.
            if (count++ == 0)
                s << "first at (" << x << ", " << y << "): " << std::hex << a[x] << ", expected "
                  << e[x] << std::dec;
        }
    }
    if (count) s << "; " << count << " pixels differ";
    return s.str();
}

bool UnturnOutputs() {
    // The result of each swaymsg is ignored here; only the polling below decides what is returned.
    for (const QString& output : {QStringLiteral("HEADLESS-1"), QStringLiteral("HEADLESS-2")})
        SwayMsg({QStringLiteral("output"), output, QStringLiteral("transform"),
                 QStringLiteral("normal")});
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess p;
        p.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_outputs")});
        p.waitForFinished(5000);
        // The negative lookahead matches any transform value other than "normal".
        static const QRegularExpression turned(QStringLiteral(R"("transform": "(?!normal"))"));
        if (!QString::fromUtf8(p.readAllStandardOutput()).contains(turned)) return true;
        QThread::msleep(30);
    }
    return false;
}
