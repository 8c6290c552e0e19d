// Defaults of the settings record and the two history operations.
#include "core/UConfiguration.h"
#include "core/ConfigLayout.h"
#include "core/ConfigTestSupport.h"
#include "core/UCommon.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <gtest/gtest.h>

using configlayout::DifferingFields;
using Names = std::vector<std::string>;

namespace {

// The default tables, written out independently of SetGeneralDefaults and
// SetEditorDefaults. The three computed defaults are checked on their own.
TConfiguration ExpectedDefaults() {
    // The expected record starts from a default-constructed TConfiguration. Any field not set here
    // must still hold its constructed value after SetGeneralDefaults and SetEditorDefaults, or
    // DifferingFields reports it.
    TConfiguration c;
    c.ShowHowTo = true;
    c.Destinations = {TSendToDestination::destFile};
    c.Hotkey = 0x4070;
    c.IncludeCursor = c.LargeCrosshair = c.ShowSize = true;
    c.EdgeEffectSides = TEdgeEffectSides::FromByte(0x06);
    c.EdgeEfffectBackground = 0xFFFFFF;
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEfffectBorderSize = 1;
    c.EdgeEfffectBorderColor = 0xFFFFFF;
    c.EdgeEfffectShadow = true;
    c.AnnotationOffset = 8;
    c.AnnotationBackground = 0x0000FF;
    c.AnnotationCaption = "<DATE>";
    c.AnnotationFontName = "Verdana";
    c.AnnotationFontSize = 8;
    c.AnnotationFontColor = 0xFFFFFF;
    c.AnnotationBorderSize = 2;
    c.AnnotationMargins = 2;
    c.AnnotationBorderColor = 0xFFFFFF;
    c.AnnotationOpacity = 80;
    c.AnnotationShadow = true;
    c.WatermarkCorner = TCorner::cornerRightBottom;
    c.WatermarkOffset = 8;
    c.WatermarkOpacity = 80;
    c.CameraSound = c.ShowEditor = c.ShowMessage = true;
    c.DstFileStub = "shot";
    c.DstFileExtension = TFileExtension::extPNG;
    c.DstEmailMethod = TEmailMethod::imageAttach;
    // The same port, path and passive setting go into the current server and into every history
    // entry, so no entry is expected to stay at its constructed value.
    const auto ftp = [](TFTP& f) {
        f.Port = 21;
        f.Path = "/";
        f.Passive = true;
    };
    ftp(c.DstFTP);
    for (TFTP& f : c.DstFTPLast)
        ftp(f);
    c.DstFTPStub = "shot";
    c.DstFTPPrefix = "http://";
    c.DstFTPCopyClipboard = true;
    c.DstPrinterPortrait = true;

    // From here on the values belong to SetEditorDefaults; the lines above belong to
    // SetGeneralDefaults.
    c.EditorWidth = 780;
    c.EditorHeight = 570;
    c.EditorBackgroundColor = 0xFFFFFF;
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
    c.ShapeToolStyle = 1;
    c.ShapeToolShadowEnable = true;
    c.SequenceToolBorderColor = 0xFFFF0000;
    c.SequenceToolFillColor = 0xFF000000;
    c.SequenceToolBorderSize = 3;
    c.SequenceToolOpacity = 255;
    c.SequenceToolFontName = "Verdana";
    c.SequenceToolFontStyle = TFontStyles::FromByte(0x01);
    c.SequenceToolFontSize = 12;
    c.SequenceToolFontColor = 0xFFFFFF;
    c.SequenceToolStyle = 2;
    c.SequenceToolShadowEnable = true;
    c.TextToolBorderColor = 0xFFFFFFFF;
    c.TextToolFillColor = 0xFF007F00;
    c.TextToolBorderSize = 2;
    c.TextToolOpacity = 230;
    c.TextToolFontName = "Verdana";
    c.TextToolFontStyle = TFontStyles::FromByte(0x01);
    c.TextToolFontSize = 12;
    c.TextToolFontColor = 0xFFFFFF;
    c.TextToolPadding = 4;
    c.TextToolShadowEnable = true;
    c.BlurToolRadius = 15;
    c.CursorToolShadowEnable = true;
    return c;
}

// Differences apart from the three computed defaults.
Names OtherThanComputed(const Names& names) {
    // The three skipped fields depend on the machine (its folders, printers and installed
    // programs), so they are checked against the machine instead. The other names keep their
    // order.
    Names out;
    for (const std::string& n : names)
        if (n != "DstFilePath" && n != "DstPrinterName" && n != "DstProgramFilename")
            out.push_back(n);
    return out;
}

// Field names from EditorWindowState to the end of the record.
std::set<std::string> EditorFields() {
    std::set<std::string> names;
    // The flag latches: once the row named EditorWindowState is seen, that row and every later row
    // are collected. This relies on the layout listing rows in record order.
    bool editor = false;
    for (const auto& row : configlayout::LayoutRows(configlayout::ConfigurationLayout())) {
        editor = editor || row.Name == "EditorWindowState";
        // Padding rows are not fields, so no difference can be reported for them.
        if (editor && row.Name != "(padding)") names.insert(row.Name);
    }
    return names;
}

} // namespace

// The output folder is the desktop where it exists, else the pictures folder, else
// home: a first shot to a file must find its folder.
TEST(UConfiguration, TheDefaultOutputFolderIsOneThatExists) {
    // Each case lists the subfolders to create under a fresh home and the path expected after the
    // home. With only Pictures, the expected path is home + "/Pictures/". With nothing, it is home
    // + "/".
    const struct {
        std::vector<const char*> Made;
        const char* Expected;
    } cases[] = {{{"Desktop", "Pictures"}, "/Desktop/"}, {{"Pictures"}, "/Pictures/"}, {{}, "/"}};
    for (const auto& c : cases) {
        // A new scope for each case starts it from an empty home, so folders made by an earlier
        // case cannot decide a later one.
        ScopedUserFolders folders;
        for (const char* folder : c.Made)
            ASSERT_TRUE(QDir().mkpath(folders.Home() + "/" + folder));
        TConfiguration config;
        SetGeneralDefaults(config);
        EXPECT_EQ(config.DstFilePath, folders.Home() + c.Expected) << c.Expected;
    }
}

TEST(UConfiguration, FirstRunDefaults) {
    ScopedUserFolders folders;
    TConfiguration c;
    SetGeneralDefaults(c);
    SetEditorDefaults(c);
    EXPECT_EQ(OtherThanComputed(DifferingFields(c, ExpectedDefaults())), Names{});

    EXPECT_EQ(c.DstFilePath, folders.Home() + "/");
    // The printer default is checked against what Qt sees on this machine: empty when no printer
    // exists, otherwise any listed name.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        EXPECT_EQ(c.DstPrinterName, "");
    else
        EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(c.DstPrinterName));
    QString program = "/usr/bin/xdg-open";
    // The loop overwrites, so the last installed program in the list wins. With gimp and
    // kolourpaint both present, kolourpaint is expected; with none present, xdg-open is expected.
    for (const char* p : {"/usr/bin/gimp", "/usr/bin/pinta", "/usr/bin/kolourpaint"})
        if (QFileInfo(p).isFile()) program = p;
    EXPECT_EQ(c.DstProgramFilename, program);
    EXPECT_TRUE(IsLaunchAtStartup());
}

TEST(UConfiguration, ResetKeepsEditorAndReservedFieldsAndReEnablesStartup) {
    ScopedUserFolders folders;
    // Startup is switched off first, so the last check proves that SetGeneralDefaults turned it on
    // rather than finding it left on.
    DisableLaunchAtStartup();
    // The test starts from FullRecord, so a field that SetGeneralDefaults resets shows up as a
    // difference from it.
    TConfiguration c = FullRecord();
    SetGeneralDefaults(c);

    const std::set<std::string> editor = EditorFields();
    // This is the first half of the check. Every field that SetGeneralDefaults changed must lie
    // before the editor fields and must not be one of the two reserved fields.
    for (const std::string& name : DifferingFields(c, FullRecord()))
        EXPECT_TRUE(!editor.count(name) && name != "RightMouseButton" && name != "ActivationTime")
            << name << " was reset";
    // This is the second half. Among the fields before the editor ones, only the two reserved
    // fields may still differ from the defaults, so every other general field was reset. The
    // expected order is the order in which DifferingFields reports them.
    Names changedFromDefaults;
    for (const std::string& name : OtherThanComputed(DifferingFields(c, ExpectedDefaults())))
        if (!editor.count(name)) changedFromDefaults.push_back(name);
    EXPECT_EQ(changedFromDefaults, (Names{"RightMouseButton", "ActivationTime"}));
    EXPECT_TRUE(IsLaunchAtStartup());
}

TEST(UConfiguration, RecipientHistory) {
    TConfiguration c;
    // "b@x" appears twice, and the new entry differs from it only in letter case. Only the first
    // copy, at index 1, is removed: [a,b,c,b] becomes [a,c,b], then "B@X" goes in front.
    c.DstEmailLastRecipients = {"a@x", "b@x", "c@x", "b@x", "", "", "", "", "", ""};
    c.DstEmailRecipient = "B@X";
    AddRecipientToHistory(c);
    // First match moves to the front in its newly entered form.
    EXPECT_EQ(c.DstEmailLastRecipients,
              (std::array<QString, 10>{"B@X", "a@x", "c@x", "b@x", "", "", "", "", "", ""}));

    // A full history of ten distinct names is used. A new name shifts every entry back one, and
    // "r9" falls off the end.
    for (int i = 0; i < 10; ++i)
        c.DstEmailLastRecipients[i] = QString("r%1").arg(i);
    c.DstEmailRecipient = "new";
    AddRecipientToHistory(c);
    EXPECT_EQ(c.DstEmailLastRecipients, (std::array<QString, 10>{"new", "r0", "r1", "r2", "r3",
                                                                 "r4", "r5", "r6", "r7", "r8"}));

    const auto before = c.DstEmailLastRecipients;
    // An empty recipient leaves the history untouched.
    c.DstEmailRecipient.clear();
    AddRecipientToHistory(c);
    EXPECT_EQ(c.DstEmailLastRecipients, before);
}

TEST(UConfiguration, ServerHistory) {
    const TConfiguration full = FullRecord(); // ten distinct servers ftp0..ftp9
    TConfiguration c = full;

    // An eleventh server drops the oldest.
    AddServerToHistory(c);
    // The current server becomes entry 0, each older entry moves down one, and the last one is
    // dropped.
    EXPECT_EQ(c.DstFTPLast[0], full.DstFTP);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(c.DstFTPLast[i], full.DstFTPLast[i - 1]) << i;

    // A known server (other letter case, new port) replaces its entry and moves to
    // the front; the entries after it stay where they are.
    c = full;
    // Entry 3 is matched by server name regardless of case. The whole entry, new port included, is
    // replaced by the current server and moved to the front. Entries 0 to 2 shift down one;
    // entries 4 to 9 keep their places.
    c.DstFTP = full.DstFTPLast[3];
    c.DstFTP.Server = c.DstFTP.Server.toUpper();
    c.DstFTP.Port = 4242;
    AddServerToHistory(c);
    EXPECT_EQ(c.DstFTPLast[0], c.DstFTP);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(c.DstFTPLast[i], full.DstFTPLast[i - 1]) << i;
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(c.DstFTPLast[i], full.DstFTPLast[i]) << i;

    c = full;
    // An empty server name leaves the history as it was.
    c.DstFTP.Server.clear();
    AddServerToHistory(c);
    EXPECT_EQ(c.DstFTPLast, full.DstFTPLast);
}
