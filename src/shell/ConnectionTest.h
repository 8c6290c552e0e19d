#pragma once
// TConnectionTest: logs in to an FTP server and enters its folder on a worker
// thread, so that the window stays responsive while a slow or silent server keeps
// it waiting. The result comes back on the owner's thread; destroying the test
// while it runs aborts it and waits (at most about a second) for the thread.

#include "core/UConfiguration.h"

#include <functional>
#include <memory>
#include <thread>

#include <QObject>
#include <QStringList>

class TUploader;

class TConnectionTest : public QObject {
    Q_OBJECT
public:
    // What the uploader would have shown: its error texts and its plain messages.
    struct TResult {
        bool Ok = false;
        QStringList Errors;
        QStringList Messages;
    };

    explicit TConnectionTest(QObject* AParent = nullptr);
    ~TConnectionTest() override;

    // Starts the test of the server, port, passive flag, path, user name and
    // password (the proxy is not used); false while a test runs.
    bool Start(const TFTP& AFtp);
    bool Running() const { return FUploader != nullptr; }

    std::function<void(const TResult& AResult)> OnFinished;

private:
    void Finish();

    std::unique_ptr<TUploader> FUploader;
    std::shared_ptr<TResult> FResult;
    std::thread FThread;
};
