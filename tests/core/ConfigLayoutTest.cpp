// The derived layout of the settings record against the file format's offset table,
// and the body bytes of a small record.
#include "core/ConfigLayout.h"
#include "core/ConfigFile.h"

#include <gtest/gtest.h>

using configlayout::LayoutRow;

// The FTP record is 32 bytes: eight four-byte slots plus a one-byte Passive at 12. Three padding
// bytes follow Passive so that Username starts at 16, a multiple of the four-byte alignment.
TEST(ConfigLayout, FTPRecordMatchesTheFormat) {
    const std::vector<LayoutRow> expected = {
        {0, "Server", 4},    {4, "Port", 4},         {8, "Path", 4},
        {12, "Passive", 1},  {13, "(padding)", 3},   {16, "Username", 4},
        {20, "Password", 4}, {24, "ProxyServer", 4}, {28, "ProxyPort", 4},
    };
    // LayoutRows lists offset, name and size for each field, with padding as its own rows. A
    // change in field order, size or alignment therefore shows up as a differing row.
    EXPECT_EQ(configlayout::LayoutRows(configlayout::FTPLayout()), expected);
    EXPECT_EQ(configlayout::FTPLayout().Size, 32);
    EXPECT_EQ(configlayout::FTPLayout().Alignment, 4);
}

// Fields follow declaration order, and every four-byte field starts on a multiple of 4. One- and
// two-byte fields pack together until a four-byte field forces padding. For example, Enhance and
// Destinations sit at 8 and 9 and Hotkey at 10, then RightMouseButton at 12 takes three padding
// bytes to reach ActivationTime at 16. DstFTP embeds the 32-byte FTP record, and DstFTPLast's 320
// bytes are ten such records.
TEST(ConfigLayout, ConfigurationRecordMatchesTheFormat) {
    const std::vector<LayoutRow> expected = {
        {0, "ShowHowTo", 1},
        {1, "(padding)", 3},
        {4, "AbsoluteIndex", 4},
        {8, "Enhance", 1},
        {9, "Destinations", 1},
        {10, "Hotkey", 2},
        {12, "RightMouseButton", 1},
        {13, "(padding)", 3},
        {16, "ActivationTime", 4},
        {20, "IncludeCursor", 1},
        {21, "LargeCrosshair", 1},
        {22, "ShowSize", 1},
        {23, "EdgeEffectSides", 1},
        {24, "EdgeEfffectBackground", 4},
        {28, "EdgeEfffectTornEdge", 4},
        {32, "EdgeEfffectBorderSize", 4},
        {36, "EdgeEfffectBorderColor", 4},
        {40, "EdgeEfffectShadow", 1},
        {41, "AnnotationCorner", 1},
        {42, "(padding)", 2},
        {44, "AnnotationOffset", 4},
        {48, "AnnotationBackground", 4},
        {52, "AnnotationCaption", 4},
        {56, "AnnotationFontName", 4},
        {60, "AnnotationFontSize", 4},
        {64, "AnnotationFontStyle", 1},
        {65, "(padding)", 3},
        {68, "AnnotationFontColor", 4},
        {72, "AnnotationBorderSize", 4},
        {76, "AnnotationMargins", 4},
        {80, "AnnotationBorderColor", 4},
        {84, "AnnotationOpacity", 4},
        {88, "AnnotationShadow", 1},
        {89, "WatermarkCorner", 1},
        {90, "(padding)", 2},
        {92, "WatermarkOffset", 4},
        {96, "WatermarkFilename", 4},
        {100, "WatermarkOpacity", 4},
        {104, "CameraSound", 1},
        {105, "ShowEditor", 1},
        {106, "ShowMessage", 1},
        {107, "(padding)", 1},
        {108, "DstFilePath", 4},
        {112, "DstFileStub", 4},
        {116, "DstFileMethod", 1},
        {117, "DstFileExtension", 1},
        {118, "(padding)", 2},
        {120, "DstEmailRecipient", 4},
        {124, "DstEmailSubject", 4},
        {128, "DstEmailMethod", 1},
        {129, "(padding)", 3},
        {132, "DstEmailLastRecipients", 40},
        {172, "DstFTP", 32},
        {204, "DstFTPMore", 1},
        {205, "(padding)", 3},
        {208, "DstFTPStub", 4},
        {212, "DstFTPFileMethod", 1},
        {213, "(padding)", 3},
        {216, "DstFTPPrefix", 4},
        {220, "DstFTPCopyClipboard", 1},
        {221, "DstFTPOpenBrowser", 1},
        {222, "(padding)", 2},
        {224, "DstFTPLast", 320},
        {544, "DstPrinterName", 4},
        {548, "DstPrinterFitToPage", 1},
        {549, "DstPrinterPortrait", 1},
        {550, "(padding)", 2},
        {552, "DstProgramFilename", 4},
        {556, "EditorWindowState", 1},
        {557, "(padding)", 3},
        {560, "EditorWidth", 4},
        {564, "EditorHeight", 4},
        {568, "EditorBackgroundColor", 4},
        {572, "ArrowToolColor", 4},
        {576, "ArrowToolLineSize", 4},
        {580, "ArrowToolArrowSize", 4},
        {584, "ArrowToolOpacity", 4},
        {588, "ArrowToolStyle", 4},
        {592, "ArrowToolShadow", 1},
        {593, "(padding)", 3},
        {596, "ShapeToolBorderColor", 4},
        {600, "ShapeToolFillColor", 4},
        {604, "ShapeToolBorderSize", 4},
        {608, "ShapeToolRadius", 4},
        {612, "ShapeToolOpacity", 4},
        {616, "ShapeToolStyle", 4},
        {620, "ShapeToolShadowEnable", 1},
        {621, "(padding)", 3},
        {624, "SequenceToolBorderColor", 4},
        {628, "SequenceToolFillColor", 4},
        {632, "SequenceToolBorderSize", 4},
        {636, "SequenceToolOpacity", 4},
        {640, "SequenceToolFontName", 4},
        {644, "SequenceToolFontStyle", 1},
        {645, "(padding)", 3},
        {648, "SequenceToolFontSize", 4},
        {652, "SequenceToolFontColor", 4},
        {656, "SequenceToolStyle", 4},
        {660, "SequenceToolShadowEnable", 1},
        {661, "(padding)", 3},
        {664, "TextToolBorderColor", 4},
        {668, "TextToolFillColor", 4},
        {672, "TextToolBorderSize", 4},
        {676, "TextToolRadius", 4},
        {680, "TextToolOpacity", 4},
        {684, "TextToolFontName", 4},
        {688, "TextToolFontStyle", 1},
        {689, "(padding)", 3},
        {692, "TextToolFontSize", 4},
        {696, "TextToolFontColor", 4},
        {700, "TextToolPadding", 4},
        {704, "TextToolShadowEnable", 1},
        {705, "(padding)", 3},
        {708, "BlurToolRadius", 4},
        {712, "CursorToolShadowEnable", 1},
        {713, "(padding)", 3},
    };
    const std::vector<LayoutRow> rows =
        configlayout::LayoutRows(configlayout::ConfigurationLayout());
    // Sizes are compared first so the loop cannot index past either vector; each mismatch names
    // the expected field.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i << ": " << expected[i].Name;
    // The last field ends at 713, and three padding bytes round the size up to 716, a multiple of
    // the alignment 4.
    EXPECT_EQ(configlayout::ConfigurationLayout().Size, 716);
    EXPECT_EQ(configlayout::ConfigurationLayout().Alignment, 4);
}

namespace {
// Expected bytes are written as hex text; adjacent literals in each call join into one string
// before conversion.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}
} // namespace

// Only AnnotationCaption holds text; the fixed fields before and after it carry
// distinct values so that every byte position is checked.
TEST(ConfigLayout, BodyOfARecordWithOneString) {
    // The other fields keep their default values, including every other string, which stays empty.
    TConfiguration c;
    c.ShowHowTo = true;
    c.AbsoluteIndex = 5;
    c.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehWatermark};
    c.Destinations = {TSendToDestination::destFile};
    c.Hotkey = 0x4070;
    // Stored little-endian, so 0x4070 appears in the file as 70 40.
    c.RightMouseButton = true;
    // Four distinct bytes make the order visible: 0x01020304 is written as 04 03 02 01.
    c.ActivationTime = 0x01020304;
    c.IncludeCursor = true;
    c.ShowSize = true;
    c.EdgeEffectSides = {TEdgeEffectSide::edgRight, TEdgeEffectSide::edgBottom};
    c.EdgeEfffectBackground = 0x00FFFFFF;
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEfffectBorderSize = 1;
    c.EdgeEfffectBorderColor = 0x00123456;
    c.EdgeEfffectShadow = true;
    c.AnnotationCorner = TCorner::cornerRightBottom;
    c.AnnotationOffset = 8;
    c.AnnotationBackground = 0x000000FF;
    // Six characters, so the file holds the length 6 followed by twelve bytes of UTF-16LE text.
    c.AnnotationCaption = "<DATE>";
    c.AnnotationFontSize = 8;
    c.AnnotationFontStyle = {TFontStyle::fsBold, TFontStyle::fsItalic};
    c.AnnotationFontColor = 0x00ABCDEF;
    c.AnnotationBorderSize = 2;
    c.AnnotationMargins = 3;
    c.AnnotationBorderColor = 0x00FFFFFF;
    c.AnnotationOpacity = 80;
    c.AnnotationShadow = true;
    c.WatermarkCorner = TCorner::cornerRighTop;
    c.WatermarkOffset = 9;

    const QByteArray data = SaveConfigurationData(c);
    // The four-byte header comes first: format version 1 at byte 0, the flags byte (0x09 here),
    // then record version 1 as a little-endian 16-bit value. After it, each fixed field and its
    // padding appear at their layout offsets. A string's slot instead holds a length and its code
    // units inline, so the file offsets after the caption run twelve bytes ahead of the layout
    // offsets.
    const QByteArray expected = Hex("01090100") +
                                // layout offsets 0 to 51
                                Hex("01000000"
                                    "05000000"
                                    "05"
                                    "02"
                                    "7040"
                                    "01000000"
                                    "04030201"
                                    "01000106"
                                    "ffffff00"
                                    "0a000000"
                                    "01000000"
                                    "56341200"
                                    "01020000"
                                    "08000000"
                                    "ff000000") +
                                // AnnotationCaption, then the empty AnnotationFontName
                                Hex("06000000"
                                    "3c004400410054004500"
                                    "3e00"
                                    "00000000") +
                                // layout offsets 60 to 95
                                Hex("08000000"
                                    "03000000"
                                    "efcdab00"
                                    "02000000"
                                    "03000000"
                                    "ffffff00"
                                    "50000000"
                                    "01010000"
                                    "09000000");
    // Asserted first so that left() below compares a full prefix and never a short file.
    ASSERT_GE(data.size(), expected.size());
    // Comparing hex text gives a readable difference when a byte is wrong.
    EXPECT_EQ(data.left(expected.size()).toHex(), expected.toHex());
    // Every other string is empty, four bytes like its slot: the body is the layout
    // plus the caption's twelve bytes.
    EXPECT_EQ(data.size(), 4 + 716 + 12);
}
