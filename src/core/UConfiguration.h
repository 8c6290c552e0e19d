#pragma once
// The settings record: one plain TConfiguration, the single instance Config, its
// defaults and the two history operations. Fields are declared in the order the
// configuration file stores them.

#include "core/TSet.h"
#include "gfx/Color32.h"
#include "platform/ShortCut.h"

#include <array>
#include <cstdint>

#include <QString>

using TFileName = QString;

enum class TEnhanceStyle : std::uint8_t { ehEdgeEffect, ehAnnotation, ehWatermark };
using TEnhanceStyles = TSet<TEnhanceStyle>;

enum class TSendToDestination : std::uint8_t {
    destClipboard,
    destFile,
    destEmail,
    destFTP,
    destPrinter,
    destProgram
};
using TSendToDestinations = TSet<TSendToDestination>;

enum class TEdgeEffectSide : std::uint8_t { edgTop, edgRight, edgBottom, edgLeft };
using TEdgeEffectSides = TSet<TEdgeEffectSide>;

enum class TCorner : std::uint8_t {
    cornerLeftTop,
    cornerRighTop,
    cornerRightBottom,
    cornerLeftBottom
};

enum class TFileMethod : std::uint8_t { filePrompt, fileFixed, fileAutomatic };
enum class TFileExtension : std::uint8_t { extBMP, extJPEG, extGIF, extPNG };
enum class TEmailMethod : std::uint8_t { imageEmbed, imageAttach };
enum class TFTPFileMethod : std::uint8_t { fileFTPPrompt, fileFTPFixed, fileFTPRandomize };

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

// One FTP server's settings.
struct TFTP {
    QString Server;
    std::int32_t Port = 0;
    QString Path;
    bool Passive = false;
    QString Username;
    QString Password; // held for the session; never written to config.dat
    QString ProxyServer;
    std::int32_t ProxyPort = 0;

    friend bool operator==(const TFTP&, const TFTP&) = default;
};

struct TConfiguration {
    // Activation, capture and general behaviour
    bool ShowHowTo = false;
    std::int32_t AbsoluteIndex = 0;
    TEnhanceStyles Enhance;
    TSendToDestinations Destinations;
    TShortCut Hotkey = 0;
    bool RightMouseButton = false;   // reserved
    std::int32_t ActivationTime = 0; // reserved
    bool IncludeCursor = false;
    bool LargeCrosshair = false;
    bool ShowSize = false;

    // Edge effect
    TEdgeEffectSides EdgeEffectSides;
    TColor EdgeEfffectBackground = 0;
    std::int32_t EdgeEfffectTornEdge = 0;
    std::int32_t EdgeEfffectBorderSize = 0;
    TColor EdgeEfffectBorderColor = 0;
    bool EdgeEfffectShadow = false;

    // Caption (annotation) and watermark
    TCorner AnnotationCorner = TCorner::cornerLeftTop;
    std::int32_t AnnotationOffset = 0;
    TColor AnnotationBackground = 0;
    QString AnnotationCaption;
    QString AnnotationFontName;
    std::int32_t AnnotationFontSize = 0;
    TFontStyles AnnotationFontStyle;
    TColor AnnotationFontColor = 0;
    std::int32_t AnnotationBorderSize = 0;
    std::int32_t AnnotationMargins = 0;
    TColor AnnotationBorderColor = 0;
    std::int32_t AnnotationOpacity = 0;
    bool AnnotationShadow = false;
    TCorner WatermarkCorner = TCorner::cornerLeftTop;
    std::int32_t WatermarkOffset = 0;
    TFileName WatermarkFilename;
    std::int32_t WatermarkOpacity = 0;

    // After capture
    bool CameraSound = false;
    bool ShowEditor = false;
    bool ShowMessage = false;

    // Destinations
    QString DstFilePath;
    QString DstFileStub;
    TFileMethod DstFileMethod = TFileMethod::filePrompt;
    TFileExtension DstFileExtension = TFileExtension::extBMP;
    QString DstEmailRecipient;
    QString DstEmailSubject;
    TEmailMethod DstEmailMethod = TEmailMethod::imageEmbed;
    std::array<QString, 10> DstEmailLastRecipients;
    TFTP DstFTP;
    bool DstFTPMore = false;
    QString DstFTPStub;
    TFTPFileMethod DstFTPFileMethod = TFTPFileMethod::fileFTPPrompt;
    QString DstFTPPrefix;
    bool DstFTPCopyClipboard = false;
    bool DstFTPOpenBrowser = false;
    std::array<TFTP, 10> DstFTPLast;
    QString DstPrinterName;
    bool DstPrinterFitToPage = false;
    bool DstPrinterPortrait = false;
    TFileName DstProgramFilename;

    // Editor window and tools
    TWindowState EditorWindowState = TWindowState::wsNormal;
    std::int32_t EditorWidth = 0;
    std::int32_t EditorHeight = 0;
    TColor EditorBackgroundColor = 0;
    TColor32 ArrowToolColor = 0;
    std::int32_t ArrowToolLineSize = 0;
    std::int32_t ArrowToolArrowSize = 0;
    std::int32_t ArrowToolOpacity = 0;
    std::int32_t ArrowToolStyle = 0;
    bool ArrowToolShadow = false;
    TColor32 ShapeToolBorderColor = 0;
    TColor32 ShapeToolFillColor = 0;
    std::int32_t ShapeToolBorderSize = 0;
    std::int32_t ShapeToolRadius = 0;
    std::int32_t ShapeToolOpacity = 0;
    std::int32_t ShapeToolStyle = 0;
    bool ShapeToolShadowEnable = false;
    TColor32 SequenceToolBorderColor = 0;
    TColor32 SequenceToolFillColor = 0;
    std::int32_t SequenceToolBorderSize = 0;
    std::int32_t SequenceToolOpacity = 0;
    QString SequenceToolFontName;
    TFontStyles SequenceToolFontStyle;
    std::int32_t SequenceToolFontSize = 0;
    TColor SequenceToolFontColor = 0;
    std::int32_t SequenceToolStyle = 0;
    bool SequenceToolShadowEnable = false;
    TColor32 TextToolBorderColor = 0;
    TColor32 TextToolFillColor = 0;
    std::int32_t TextToolBorderSize = 0;
    std::int32_t TextToolRadius = 0;
    std::int32_t TextToolOpacity = 0;
    QString TextToolFontName;
    TFontStyles TextToolFontStyle;
    std::int32_t TextToolFontSize = 0;
    TColor TextToolFontColor = 0;
    std::int32_t TextToolPadding = 0;
    bool TextToolShadowEnable = false;
    std::int32_t BlurToolRadius = 0;
    bool CursorToolShadowEnable = false;

    friend bool operator==(const TConfiguration&, const TConfiguration&) = default;
};

// The one settings record of the process, zero until loaded or defaulted.
extern TConfiguration Config;

// General, capture, enhancement, after-capture and destination defaults (also
// "Reset to default"); re-enables launching at start-up.
void SetGeneralDefaults(TConfiguration& c);
// The same fields without touching the start-up entry.
void SetGeneralFieldDefaults(TConfiguration& c);
// Every field at its default (the record a damaged file's fields fall back to); the
// start-up entry is left as it is.
TConfiguration DefaultConfiguration();
// Editor window and tool defaults.
void SetEditorDefaults(TConfiguration& c);
void SetFTPDefaults(TFTP& ftp);
// Puts DstEmailRecipient at the front of DstEmailLastRecipients.
void AddRecipientToHistory(TConfiguration& c);
// Puts DstFTP at the front of DstFTPLast (the server name identifies an entry).
void AddServerToHistory(TConfiguration& c);
