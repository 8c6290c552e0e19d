/*
 * Builds the default settings and keeps the two most-recent-first histories of the settings
 * record. DefaultConfiguration combines the general field defaults with the editor defaults and
 * leaves the autostart entry alone, while SetGeneralDefaults also re-registers launching at
 * log-on. Some defaults come from the machine at call time: the output folder, the system's
 * default printer and the first paint program found. The history operations keep their ten-slot
 * arrays full: the new entry goes to slot 0, and either its earlier match or the oldest slot is
 * dropped while the rest shift down.
 */
#include "core/UConfiguration.h"

#include "core/UCommon.h"

#include <algorithm>

#include <QFileInfo>
#include <QPrinterInfo>
#include <QStringList>

TConfiguration Config;

namespace {

// Empty when the system has no default printer or that printer can no longer be looked up, so
// DstPrinterName never names a printer QPrinterInfo cannot find.
QString DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() || QPrinterInfo::printerInfo(name).isNull() ? QString() : name;
}

// The first installed paint program, else the desktop's opener.
QString DefaultProgramFilename() {
    // Tried in the order kolourpaint, pinta, gimp under the folder that number 37 gives
    // (/usr/bin/); the xdg-open fallback is returned without checking that it exists.
    const QString bin = GetSpecialFolder(37);
    for (const char* name : {"kolourpaint", "pinta", "gimp"}) {
        const QString path = bin + QLatin1String(name);
        if (QFileInfo(path).isFile()) return path;
    }
    return bin + QStringLiteral("xdg-open");
}

} // namespace

void SetFTPDefaults(TFTP& ftp) {
    ftp.Server.clear();
    ftp.Port = 21;
    ftp.Path = QStringLiteral("/");
    ftp.Passive = true;
    ftp.Username.clear();
    ftp.Password.clear();
    ftp.ProxyServer.clear();
    ftp.ProxyPort = 0;
}

void SetGeneralDefaults(TConfiguration& c) {
    // Runs before the fields are filled, so a reset also re-creates the autostart entry.
    EnableLaunchAtStartup();
    SetGeneralFieldDefaults(c);
}

void SetGeneralFieldDefaults(TConfiguration& c) {
    c.ShowHowTo = true;
    c.AbsoluteIndex = 0;
    c.Enhance = {};
    c.Destinations = {TSendToDestination::destFile};
    c.Hotkey = scCtrl | 0x70; // Ctrl+F1
    c.IncludeCursor = true;
    c.LargeCrosshair = true;
    c.ShowSize = true;

    c.EdgeEffectSides = {TEdgeEffectSide::edgRight, TEdgeEffectSide::edgBottom};
    c.EdgeEfffectBackground = 0x00FFFFFF;
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEfffectBorderSize = 1;
    c.EdgeEfffectBorderColor = 0x00FFFFFF;
    c.EdgeEfffectShadow = true;

    c.AnnotationCorner = TCorner::cornerLeftTop;
    c.AnnotationOffset = 8;
    c.AnnotationBackground = 0x000000FF;
    c.AnnotationCaption = QStringLiteral("<DATE>");
    c.AnnotationFontName = QStringLiteral("Verdana");
    c.AnnotationFontSize = 8;
    c.AnnotationFontStyle = {};
    c.AnnotationFontColor = 0x00FFFFFF;
    c.AnnotationBorderSize = 2;
    c.AnnotationMargins = 2;
    c.AnnotationBorderColor = 0x00FFFFFF;
    c.AnnotationOpacity = 80;
    c.AnnotationShadow = true;
    c.WatermarkCorner = TCorner::cornerRightBottom;
    c.WatermarkOffset = 8;
    c.WatermarkFilename.clear();
    c.WatermarkOpacity = 80;

    c.CameraSound = true;
    c.ShowEditor = true;
    c.ShowMessage = true;

    // Resolved at call time, so the default follows whichever of the desktop, pictures or home
    // folder is found now.
    c.DstFilePath = DefaultOutputFolder();
    c.DstFileStub = QStringLiteral("shot");
    c.DstFileMethod = TFileMethod::filePrompt;
    c.DstFileExtension = TFileExtension::extPNG;
    c.DstEmailRecipient.clear();
    c.DstEmailSubject.clear();
    c.DstEmailMethod = TEmailMethod::imageAttach;
    for (QString& r : c.DstEmailLastRecipients)
        r.clear();
    SetFTPDefaults(c.DstFTP);
    c.DstFTPMore = false;
    c.DstFTPStub = QStringLiteral("shot");
    c.DstFTPFileMethod = TFTPFileMethod::fileFTPPrompt;
    c.DstFTPPrefix = QStringLiteral("http://");
    c.DstFTPCopyClipboard = true;
    c.DstFTPOpenBrowser = false;
    for (TFTP& f : c.DstFTPLast)
        SetFTPDefaults(f);
    c.DstPrinterName = DefaultPrinterName();
    c.DstPrinterFitToPage = false;
    c.DstPrinterPortrait = true;
    c.DstProgramFilename = DefaultProgramFilename();
}

TConfiguration DefaultConfiguration() {
    TConfiguration c;
    // The two calls write separate fields, so their order does not matter; RightMouseButton and
    // ActivationTime are set by neither and keep their declared initial values.
    SetGeneralFieldDefaults(c);
    SetEditorDefaults(c);
    return c;
}

void SetEditorDefaults(TConfiguration& c) {
    c.EditorWindowState = TWindowState::wsNormal;
    c.EditorWidth = 780;
    c.EditorHeight = 570;
    c.EditorBackgroundColor = 0x00FFFFFF;

    c.ArrowToolColor = 0xFFFF0000;
    c.ArrowToolLineSize = 8;
    c.ArrowToolArrowSize = 6;
    c.ArrowToolOpacity = 255;
    c.ArrowToolStyle = 1;
    c.ArrowToolShadow = true;

    c.ShapeToolBorderColor = 0xFFFF0000;
    c.ShapeToolFillColor = 0xFFFFFF00;
    c.ShapeToolBorderSize = 3;
    c.ShapeToolRadius = 4;
    c.ShapeToolOpacity = 0;
    c.ShapeToolStyle = 1;
    c.ShapeToolShadowEnable = true;

    c.SequenceToolBorderColor = 0xFFFF0000;
    c.SequenceToolFillColor = 0xFF000000;
    c.SequenceToolBorderSize = 3;
    c.SequenceToolOpacity = 255;
    c.SequenceToolFontName = QStringLiteral("Verdana");
    c.SequenceToolFontStyle = {TFontStyle::fsBold};
    c.SequenceToolFontSize = 12;
    c.SequenceToolFontColor = 0x00FFFFFF;
    c.SequenceToolStyle = 2;
    c.SequenceToolShadowEnable = true;

    c.TextToolBorderColor = 0xFFFFFFFF;
    c.TextToolFillColor = 0xFF007F00;
    c.TextToolBorderSize = 2;
    c.TextToolRadius = 0;
    c.TextToolOpacity = 230;
    c.TextToolFontName = QStringLiteral("Verdana");
    c.TextToolFontStyle = {TFontStyle::fsBold};
    c.TextToolFontSize = 12;
    c.TextToolFontColor = 0x00FFFFFF;
    c.TextToolPadding = 4;
    c.TextToolShadowEnable = true;

    c.BlurToolRadius = 15;
    c.CursorToolShadowEnable = true;
}

void AddRecipientToHistory(TConfiguration& c) {
    const QString& recipient = c.DstEmailRecipient;
    // An empty recipient leaves the history unchanged.
    if (recipient.isEmpty()) return;
    // The list always holds the array's ten entries; one is removed and one prepended, so the copy
    // back below never runs past its end. Example: if the recipient matches index 3 ignoring case,
    // entry 3 goes, the new spelling takes slot 0 and entries 0 to 2 move to 1 to 3; without a
    // match the entry at index 9 is dropped.
    QStringList list(c.DstEmailLastRecipients.begin(), c.DstEmailLastRecipients.end());
    qsizetype found = -1;
    for (qsizetype i = 0; i < list.size() && found < 0; ++i)
        if (list[i].compare(recipient, Qt::CaseInsensitive) == 0) found = i;
    list.removeAt(found >= 0 ? found : list.size() - 1);
    list.prepend(recipient);
    for (std::size_t i = 0; i < c.DstEmailLastRecipients.size(); ++i)
        c.DstEmailLastRecipients[i] = list[qsizetype(i)];
}

void AddServerToHistory(TConfiguration& c) {
    if (c.DstFTP.Server.isEmpty()) return;
    const QString server = c.DstFTP.Server.toLower();
    auto& last = c.DstFTPLast;
    // i stops at the first server equal ignoring case, or at 10 when none matches; min then shifts
    // nine entries and index 9 is lost.
    std::size_t i = 0;
    while (i < last.size() && last[i].Server.toLower() != server)
        ++i;
    // Entry i (or the oldest) is overwritten; the ones before it move down by one.
    for (std::size_t n = std::min(i, last.size() - 1); n > 0; --n)
        last[n] = last[n - 1];
    // The whole record is stored, port, path and log-in included, so a matched entry takes the
    // current settings; a match at index 0 shifts nothing.
    last[0] = c.DstFTP;
}
