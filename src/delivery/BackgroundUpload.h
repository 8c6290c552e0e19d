#pragma once
// RunUploadInBackground: one TUploader::UploadFiles on a worker thread while the
// calling (user-interface) thread keeps handling events, so that a slow or silent
// server freezes nothing. Progress comes back to the calling thread; a cancel
// request is noticed at every stage, connecting and logging in included.

#include "delivery/UUploader.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

enum class TUploadEnd {
    Done,
    Failed,
    // The event loop was told to end (the program ends): the upload was aborted, as
    // a cancel would, and nothing more is to be shown.
    Interrupted
};

struct TUploadRun {
    // Called on the calling thread with the latest status; may set Cancel.
    TOnProgress OnProgress;
    // Polled on the calling thread; true asks to cancel.
    std::function<bool()> CancelRequested;
    // What the uploader would have shown, in order, for the caller to show.
    std::vector<std::pair<TUploaderText, QString>> Texts;
};

TUploadEnd RunUploadInBackground(TUploader& AUploader, const QStringList& AFiles, int A, int B,
                                 TUploadRun& ARun);
