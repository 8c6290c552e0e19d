// How responsive the program stays while FTP work waits for a server that accepts
// the connection and never says a word (a QTcpServer nobody answers on):
//   BM_ConnectionTestTicks: the FTP page's "Test Connection" (TConnectionTest).
//   BM_UploadTicks: the FTP destination's upload (RunUploadInBackground).
// Each counts the 20 ms timer ticks the event loop delivers in the first second
// (ticks_per_s, 50 at best) and how long the end takes once asked for (end_ms:
// destroying the test, cancelling the upload).
#include "delivery/BackgroundUpload.h"
#include "delivery/UUploader.h"
#include "shell/ConnectionTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_ftp";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TFTP SilentServer(const QTcpServer& AServer) {
    TFTP ftp;
    ftp.Server = QStringLiteral("127.0.0.1");
    ftp.Port = AServer.serverPort();
    ftp.Username = QStringLiteral("user");
    ftp.Password = QStringLiteral("pw");
    return ftp;
}

void BM_ConnectionTestTicks(benchmark::State& state) {
    App();
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost)) state.SkipWithError("no loopback port");
    for (auto _ : state) {
        auto test = std::make_unique<TConnectionTest>();
        test->Start(SilentServer(silent));
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        ticker.stop();
        QElapsedTimer ending;
        ending.start();
        test.reset();
        state.counters["ticks_per_s"] = ticks;
        state.counters["end_ms"] = double(ending.elapsed());
    }
}
BENCHMARK(BM_ConnectionTestTicks)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_UploadTicks(benchmark::State& state) {
    App();
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost)) state.SkipWithError("no loopback port");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("no temporary file");
    f.write("x");
    f.close();
    for (auto _ : state) {
        const TFTP ftp = SilentServer(silent);
        TUploader uploader(ftp.Server, ftp.Port, true, ftp.Path, ftp.Username, ftp.Password);
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();
        qint64 cancelAt = -1;
        TUploadRun run;
        run.CancelRequested = [&] {
            if (clock.elapsed() < 1000) return false;
            if (cancelAt < 0) {
                cancelAt = clock.elapsed();
                ticker.stop();
            }
            return true;
        };
        RunUploadInBackground(uploader, {file}, 0, 100, run);
        state.counters["ticks_per_s"] = ticks;
        state.counters["end_ms"] = double(clock.elapsed() - cancelAt);
    }
}
BENCHMARK(BM_UploadTicks)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
