#pragma once
// The pipeline's settings for the take tests: shots into numbered PNG files in a
// folder of their own, no editor, message, sound or cursor, no enhancement.
#include "core/TCapture.h"
#include "delivery/TestEnv.h"
#include "ocr/OcrEngine.h"

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Config.Destinations = {TSendToDestination::destFile};
        Config.DstFilePath = folder.path() + u'/';
        Config.DstFileStub = QStringLiteral("shot");
        Config.DstFileMethod = TFileMethod::fileAutomatic;
        Config.DstFileExtension = TFileExtension::extPNG;
        Config.ShowMessage = false;
        Config.ShowEditor = false;
        Config.CameraSound = false;
        Config.IncludeCursor = false;
        Config.Enhance = {};
        // Away from the test windows unless a test puts it on one.
        QCursor::setPos(5, 5);
    }
    QImage Written(int number) const {
        return QImage(folder.filePath(QStringLiteral("shot-%1.png").arg(number)), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
    int FileCount() const { return int(QDir(folder.path()).entryList(QDir::Files).size()); }

    ScopedDeliveryState state;
    TCapture last; // what the main window keeps for "Re-send last capture"
    TSharedOcrEngine textEngine = MakeOcrEngine(); // the main window's, kept between shots
    QTemporaryDir folder;
};

} // namespace
