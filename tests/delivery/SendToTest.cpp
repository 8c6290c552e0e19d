// The dispatcher, the clipboard and the program destinations.
#include "delivery/CupsTestServer.h"
#include "delivery/DeliveryRecorder.h"
#include "delivery/TestEnv.h"
#include "delivery/USendTo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = TSendToDestination;

class SendToTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Every pixel of the pattern differs from its neighbours, so a swapped row, column or
        // channel shows up in the clipboard comparison.
        state.Picture = PatternBitmap(24, 16);
        Config.ShowMessage = true;
        // The trailing slash matters because the automatic method places shot-1.png directly in
        // this folder, as the first test checks.
        Config.DstFilePath = folder.path() + u'/';
        Config.DstFileStub = QStringLiteral("shot");
        Config.DstFileMethod = TFileMethod::fileAutomatic;
        Config.DstFileExtension = TFileExtension::extPNG;
        Config.DstFTPFileMethod = TFTPFileMethod::fileFTPFixed;
        // Spaces and both quote kinds in the program's own path test that it is started without
        // shell splitting.
        Config.DstProgramFilename =
            WriteRecorder(folder.filePath(QStringLiteral("my \"viewer\" 's.sh")));
    }
    // An executable that writes the number of its arguments and each argument to a log,
    // which appears under its name only when complete.
    QString WriteRecorder(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The log path is written into the script as local 8-bit bytes, between double quotes.
        const QByteArray log = QFile::encodeName(ProgramLog());
        // Writing to .part and then renaming makes the log appear only when complete, so
        // ProgramCall never reads half a call.
        f.write(
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
            log + ".part\" && mv \"" + log + ".part\" \"" + log + "\"\n");
        // Only the owner gets read, write and execute, which is enough for this process to start
        // the script.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString ProgramLog() const { return folder.filePath(QStringLiteral("program.log")); }
    // The first entry is the argument count and each further entry one argument; SkipEmptyParts
    // drops the empty piece after the final newline, and an empty argument would vanish too.
    QStringList ProgramCall() const {
        WaitFor([&] { return QFile::exists(ProgramLog()); });
        return QString::fromUtf8(ReadFile(ProgramLog())).split(u'\n', Qt::SkipEmptyParts);
    }

    ScopedDeliveryState state;
    QTemporaryDir folder;
    DeliveryRecorder ui;
};

TEST_F(SendToTest, DestinationsRunInTheFixedOrderAndFailuresDoNotStopTheRest) {
    QTemporaryDir empty;
    // PATH pointing at an empty folder means xdg-email cannot be found, so the e-mail destination
    // fails.
    ScopedEnv noXdgEmail("PATH", QFile::encodeName(empty.path()));
    ScopedCupsServer noPrinter(empty.filePath("no-cups.sock"));
    // An empty FTP block makes the settings check fail before any connection is tried.
    Config.DstFTP = {}; // the settings check fails
    const TSendToDestinations all{D::destProgram, D::destPrinter, D::destFTP,
                                  D::destEmail,   D::destFile,    D::destClipboard};
    // SendTo returns true although four of the six destinations fail, and the toasts show them in
    // a fixed order that differs from the order they are listed in all.
    EXPECT_TRUE(SendTo(state.Picture, all));
    EXPECT_FALSE(Sending);
    EXPECT_EQ(ui.ToastTexts(),
              (QStringList{"Send to Clipboard", "Sent to File",
                           "No mail program could be started (xdg-email)", "Sending to FTP...",
                           "Upload failed: The FTP settings are incomplete",
                           "No printer is installed", "Sent to Program"}))
        << ui.ToastTexts().join(" | ").toStdString();
    // All four missing FTP fields arrive in one message, one per line.
    EXPECT_EQ(ui.messages, QStringList{"FTP Server is empty\nFTP Port is empty\nFTP Username is "
                                       "empty\nFTP Password is empty"});
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("shot-1.png"))).isFile());
}

TEST_F(SendToTest, WithoutMessagesOnlyTheFtpToastAndFailuresOfTheFileShow) {
    Config.ShowMessage = false;
    Config.DstFTP = {};
    // With ShowMessage off the successful clipboard, file and program destinations show no toast
    // at all.
    EXPECT_TRUE(SendTo(state.Picture, {D::destClipboard, D::destFile, D::destProgram}));
    EXPECT_TRUE(ui.toasts.empty());

    // FTP keeps its progress toast and its failure toast even with ShowMessage off.
    EXPECT_TRUE(SendTo(state.Picture, {D::destFTP}));
    EXPECT_EQ(ui.ToastTexts().first(), QStringLiteral("Sending to FTP..."));
    EXPECT_EQ(ui.ToastTexts().last(),
              QStringLiteral("Upload failed: The FTP settings are incomplete"));

    ui.toasts.clear();
    // A cancelled save dialog still produces a toast without messages.
    Config.DstFileMethod = TFileMethod::filePrompt; // the recorder cancels the dialog
    EXPECT_TRUE(SendTo(state.Picture, {D::destFile}));
    EXPECT_EQ(ui.ToastTexts(), QStringList{"Cancelled"});
}

TEST_F(SendToTest, NothingToSendOrNothingChosenReturnsFalse) {
    // An empty destination set is refused with a message.
    EXPECT_FALSE(SendTo(state.Picture, {}));
    EXPECT_EQ(ui.messages, QStringList{"Please select at least one destination."});
    EXPECT_FALSE(Sending);

    ui.messages.clear();
    state.Picture.SetSize(0, 0);
    // With an empty picture even the empty destination set gives no message, so the picture is
    // rejected before the destinations are looked at.
    EXPECT_FALSE(SendTo(state.Picture, {}));
    EXPECT_FALSE(SendTo(state.Picture, {D::destClipboard}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.toasts.empty());
}

// A hotkey or button that reaches SendTo while a toast of the running dispatch shows.
TEST_F(SendToTest, SecondDispatchDuringTheFirstIsRefused) {
    // -1 means not tried yet, 0 refused and 1 accepted, so only the first toast triggers the
    // nested call.
    int nested = -1;
    ui.onToast = [&](TNotifyForm*, const ToastState&) {
        if (nested < 0) nested = SendTo(state.Picture, {D::destFile}) ? 1 : 0;
    };
    EXPECT_TRUE(SendTo(state.Picture, {D::destClipboard}));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(ui.ToastTexts(), QStringList{"Send to Clipboard"});
    // No PNG in the folder confirms that the refused nested call wrote no file.
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.png"}).isEmpty());
    EXPECT_FALSE(Sending);
}

TEST_F(SendToTest, ClipboardServesThePictureToOtherPrograms) {
    ASSERT_TRUE(SendToClipboard(state.Picture));
    // RunServed keeps the event loop running, because this process owns the clipboard and must
    // answer while xclip reads it.
    const auto png =
        RunServed(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(png.has_value());
    // Converting to ARGB32 makes pixel() return the same 0xAARRGGBB form as the source bitmap, so
    // the comparison is exact.
    const QImage back = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(24, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(back.pixel(x, y), state.Picture.Pixel(x, y)) << x << "," << y;
}

TEST_F(SendToTest, ProgramGetsTheShotPathAsOneArgument) {
    // Spaces and quotes in the shot folder's path as well as in the program's.
    QTemporaryDir runtime;
    const QString odd = runtime.filePath(QStringLiteral("run time 'a' \"b\""));
    ASSERT_TRUE(QDir().mkpath(odd));
    // The program destination writes its temporary BMP under KaptoTemp in this folder, so the odd
    // name ends up inside the argument.
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(odd));
    Config.ShowMessage = false;
    ASSERT_TRUE(SendToProgram(state.Picture));
    const QStringList call = ProgramCall();
    const QString shot = odd + QStringLiteral("/KaptoTemp/shot.bmp");
    // A count of 1 and the whole path as the only argument show that spaces and quotes did not
    // split it.
    EXPECT_EQ(call, (QStringList{"1", shot}));
    EXPECT_EQ(QImage(shot, "BMP").size(), QSize(24, 16));
}

// A failure toast says why the destination failed, and stays long enough to be read.
TEST_F(SendToTest, AFailureToastSaysWhyAndStaysAtLeastFourSeconds) {
    QTemporaryDir empty;
    ScopedCupsServer noPrinter(empty.filePath("no-cups.sock"));
    // Keeping failure toasts for their full time lets the elapsed time measure how long the toast
    // stays.
    ui.dismissFailures = false;
    QElapsedTimer sinceShown;
    ui.onToast = [&](TNotifyForm*, const ToastState&) {
        // Timing starts at the first toast, and SendTo returns only after that toast closes, so
        // the elapsed time covers the toast's whole life.
        if (!sinceShown.isValid()) sinceShown.start();
    };
    EXPECT_TRUE(SendTo(state.Picture, {D::destPrinter}));
    EXPECT_EQ(ui.ToastTexts(), QStringList{"No printer is installed"});
    EXPECT_TRUE(ui.toasts.front().error);
    ASSERT_TRUE(sinceShown.isValid());
    EXPECT_GE(sinceShown.elapsed(), 4000);
}

TEST_F(SendToTest, MissingProgramIsReported) {
    Config.DstProgramFilename = folder.filePath(QStringLiteral("no-such-program"));
    EXPECT_TRUE(SendTo(state.Picture, {D::destProgram}));
    EXPECT_EQ(ui.messages, QStringList{"The program file does not exist."});
    // The message box text ends with a period and the toast text does not; both are checked
    // exactly.
    EXPECT_EQ(ui.ToastTexts(), QStringList{"The program file does not exist"});
    EXPECT_TRUE(ui.toasts.front().error);
}

} // namespace
