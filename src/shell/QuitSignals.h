#pragma once
// TQuitSignals: the termination signals (SIGTERM, SIGINT, SIGHUP) turned into a Qt
// signal on the event loop. The handler only writes the signal's number into a pipe
// (all it may safely do); a socket notifier reads it and emits Received, so the
// program ends through its normal path and saves its settings.

#include <QObject>

class QSocketNotifier;

class TQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit TQuitSignals(QObject* AParent = nullptr);
    // Puts the previous handlers back.
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

signals:
    void Received(int ASignal);

private:
    void ReadPipe();

    int FPipe[2] = {-1, -1};
    QSocketNotifier* FNotifier = nullptr;
};
