/*
 * Runs a connection test of the given upload settings on a worker thread. An uploader that
 * collects errors and messages into a shared result does the test. When it ends, the worker posts
 * Finish to this object's thread, which joins the worker and hands the result to OnFinished.
 */
#include "shell/ConnectionTest.h"

#include "delivery/UUploader.h"

namespace {

// An uploader that keeps its texts instead of showing them: it runs off the
// user-interface thread.
class TQuietUploader : public TUploader {
public:
    TQuietUploader(const TFTP& AFtp, TConnectionTest::TResult& AResult)
        : TUploader(AFtp.Server, AFtp.Port, AFtp.Passive, AFtp.Path, AFtp.Username, AFtp.Password),
          FResult(AResult) {}

protected:
    void ShowError(const QString& AText) override { FResult.Errors << AText; }
    void ShowMessage(const QString& AText) override { FResult.Messages << AText; }

private:
    TConnectionTest::TResult& FResult;
};

} // namespace

TConnectionTest::TConnectionTest(QObject* AParent) : QObject(AParent) {}

TConnectionTest::~TConnectionTest() {
    // Aborting first lets a running test end, so the join below does not wait for the whole test.
    if (FUploader) FUploader->Abort();
    if (FThread.joinable()) FThread.join();
}

bool TConnectionTest::Start(const TFTP& AFtp) {
    if (Running()) return false;
    // A finished thread must be joined before it is replaced, since assigning to a joinable
    // std::thread terminates the program.
    if (FThread.joinable()) FThread.join();
    FResult = std::make_shared<TResult>();
    FUploader = std::make_unique<TQuietUploader>(AFtp, *FResult);
    // The worker holds the raw uploader and its own shared_ptr to the result, so the result stays
    // alive after Finish moves FResult away.
    FThread = std::thread([this, uploader = FUploader.get(), result = FResult] {
        result->Ok = uploader->TestConnection();
        // Posted to this object: dropped if it is destroyed first (after joining).
        QMetaObject::invokeMethod(
            this, [this] { Finish(); }, Qt::QueuedConnection);
    });
    return true;
}

void TConnectionTest::Finish() {
    // The worker has already posted this call, so the join returns promptly. The uploader is freed
    // only once its thread has ended.
    if (FThread.joinable()) FThread.join();
    FUploader.reset();
    // Moving the result out leaves FResult empty, and the check below skips the callback when it
    // was already empty.
    const std::shared_ptr<TResult> result = std::move(FResult);
    if (OnFinished && result) OnFinished(*result);
}
