/*
 * Supplies the fixtures declared alongside: ScopedUserFolders saves HOME, XDG_CONFIG_HOME and
 * XDG_RUNTIME_DIR in its constructor, points them at subfolders of its own temporary folder, and
 * restores them in its destructor, so it must be constructed before the code under test reads
 * those variables. FullRecord fills every field with a value that depends on the field.
 * InRangeRecord and WithoutPasswords derive from it the forms a record takes after loading.
 * ReadAll and WriteAll move whole files.
 */
#include "core/ConfigTestSupport.h"

#include "core/SettingRanges.h"

#include <cstdlib>

#include <QFile>

namespace {
// Index i pairs each variable with the i-th path in the constructor and with FSaved[i], so this
// order must match Home, ConfigHome, RuntimeDir.
const char* const kVars[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};

// Every field depends on n, so entries built from different n differ in all of them; n = 3 gives
// ftp3.example.org, port 2103, proxy3 and proxy port 3103.
TFTP Server(int n) {
    TFTP f;
    const QString tag = QString::number(n);
    f.Server = "ftp" + tag + ".example.org";
    f.Port = 2100 + n;
    f.Path = "/up/" + tag + QString::fromUtf8("/\xF0\x9F\x93\xB7"); // U+1F4F7
    f.Passive = true;
    f.Username = "user" + tag;
    f.Password = "secret" + tag;
    f.ProxyServer = "proxy" + tag;
    f.ProxyPort = 3100 + n;
    return f;
}
} // namespace

// FDir is constructed before this body runs, so the paths exist as names (the folders are not
// created). The old value is copied because the pointer from getenv need not survive the setenv
// that follows. An unset variable leaves FSaved[i] empty, which the destructor tells apart from a
// variable set to an empty string.
ScopedUserFolders::ScopedUserFolders() {
    const QString values[3] = {Home(), ConfigHome(), RuntimeDir()};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(kVars[i])) FSaved[i] = QByteArray(v);
        setenv(kVars[i], values[i].toLocal8Bit().constData(), 1);
    }
}

// Runs before the member FDir is destroyed, so the variables are restored while the temporary
// folder still exists; variables that were unset before are unset again rather than left empty.
ScopedUserFolders::~ScopedUserFolders() {
    for (int i = 0; i < 3; ++i) {
        if (FSaved[i])
            setenv(kVars[i], FSaved[i]->constData(), 1);
        else
            unsetenv(kVars[i]);
    }
}

// Chained assignments set several Booleans to true at once.
TConfiguration FullRecord() {
    TConfiguration c;
    c.ShowHowTo = true;
    c.AbsoluteIndex = 0x11223344;
    c.Enhance = {TEnhanceStyle::ehAnnotation, TEnhanceStyle::ehWatermark};
    c.Destinations = {TSendToDestination::destClipboard, TSendToDestination::destProgram};
    c.Hotkey = scAlt | scShift | 0x2C;
    c.RightMouseButton = true;
    c.ActivationTime = -7;
    c.IncludeCursor = c.LargeCrosshair = c.ShowSize = true;
    c.EdgeEffectSides = {TEdgeEffectSide::edgTop, TEdgeEffectSide::edgLeft};
    c.EdgeEfffectBackground = 0x00010203;
    c.EdgeEfffectTornEdge = 11;
    c.EdgeEfffectBorderSize = 12;
    c.EdgeEfffectBorderColor = 0x00040506;
    c.EdgeEfffectShadow = true;
    c.AnnotationCorner = TCorner::cornerLeftBottom;
    c.AnnotationOffset = 13;
    c.AnnotationBackground = 0x00070809;
    c.AnnotationCaption = QString::fromUtf8("<DATE> \xF0\x9F\x98\x80 <TIME>"); // U+1F600
    c.AnnotationFontName = "Caption Font";
    c.AnnotationFontSize = 14;
    c.AnnotationFontStyle = {TFontStyle::fsItalic, TFontStyle::fsStrikeOut};
    c.AnnotationFontColor = 0x000A0B0C;
    c.AnnotationBorderSize = 15;
    c.AnnotationMargins = 16;
    c.AnnotationBorderColor = 0x000D0E0F;
    c.AnnotationOpacity = 17;
    c.AnnotationShadow = true;
    c.WatermarkCorner = TCorner::cornerRighTop;
    c.WatermarkOffset = 18;
    c.WatermarkFilename = QString::fromUtf8("/pics/\xF0\xA0\x80\x80 mark.png"); // U+20000
    c.WatermarkOpacity = 19;
    c.CameraSound = c.ShowEditor = c.ShowMessage = true;
    c.DstFilePath = "/home/someone/Shots/";
    c.DstFileStub = "file stub";
    c.DstFileMethod = TFileMethod::fileAutomatic;
    c.DstFileExtension = TFileExtension::extGIF;
    c.DstEmailRecipient = "now@example.org";
    c.DstEmailSubject = "Subject";
    c.DstEmailMethod = TEmailMethod::imageAttach;
    for (int i = 0; i < 10; ++i)
        c.DstEmailLastRecipients[i] = QString("r%1@example.org").arg(i);
    // Server(99) keeps the current server apart from the history entries built from 0 to 9, e.g.
    // port 2199 against 2100 to 2109.
    c.DstFTP = Server(99);
    c.DstFTPMore = true;
    c.DstFTPStub = "ftp stub";
    c.DstFTPFileMethod = TFTPFileMethod::fileFTPRandomize;
    c.DstFTPPrefix = "https://shots.example.org/";
    c.DstFTPCopyClipboard = c.DstFTPOpenBrowser = true;
    for (int i = 0; i < 10; ++i)
        c.DstFTPLast[i] = Server(i);
    c.DstPrinterName = "Printer";
    c.DstPrinterFitToPage = c.DstPrinterPortrait = true;
    c.DstProgramFilename = "/usr/bin/my program";
    c.EditorWindowState = TWindowState::wsMaximized;
    c.EditorWidth = 20;
    c.EditorHeight = 21;
    c.EditorBackgroundColor = 0x00101112;
    c.ArrowToolColor = 0x80131415;
    c.ArrowToolLineSize = 22;
    c.ArrowToolArrowSize = 23;
    c.ArrowToolOpacity = 24;
    c.ArrowToolStyle = 25;
    c.ArrowToolShadow = true;
    c.ShapeToolBorderColor = 0x81161718;
    c.ShapeToolFillColor = 0x82191A1B;
    c.ShapeToolBorderSize = 26;
    c.ShapeToolRadius = 27;
    c.ShapeToolOpacity = 28;
    c.ShapeToolStyle = 29;
    c.ShapeToolShadowEnable = true;
    c.SequenceToolBorderColor = 0x831C1D1E;
    c.SequenceToolFillColor = 0x841F2021;
    c.SequenceToolBorderSize = 30;
    c.SequenceToolOpacity = 31;
    c.SequenceToolFontName = "Sequence Font";
    c.SequenceToolFontStyle = {TFontStyle::fsUnderline};
    c.SequenceToolFontSize = 32;
    c.SequenceToolFontColor = 0x00222324;
    c.SequenceToolStyle = 33;
    c.SequenceToolShadowEnable = true;
    c.TextToolBorderColor = 0x85252627;
    c.TextToolFillColor = 0x86282930;
    c.TextToolBorderSize = 34;
    c.TextToolRadius = 35;
    c.TextToolOpacity = 36;
    c.TextToolFontName = "Text Font";
    c.TextToolFontStyle = {TFontStyle::fsBold, TFontStyle::fsItalic};
    c.TextToolFontSize = 37;
    c.TextToolFontColor = 0x00313233;
    c.TextToolPadding = 38;
    c.TextToolShadowEnable = true;
    c.BlurToolRadius = 39;
    c.CursorToolShadowEnable = true;
    return c;
}

// LimitSettings changes the copy in place.
TConfiguration InRangeRecord() {
    TConfiguration c = FullRecord();
    LimitSettings(c);
    return c;
}

// Takes the record by value, so the caller's record keeps its passwords; both the current server
// and every history entry are cleared.
TConfiguration WithoutPasswords(TConfiguration c) {
    c.DstFTP.Password.clear();
    for (TFTP& f : c.DstFTPLast)
        f.Password.clear();
    return c;
}

// An open failure and an empty file both give an empty array.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates an existing file; false on an open failure or a short write.
bool WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
