// No text of the options window or of the editor's properties frames is cut off,
// at scale 1 and (in a child process with QT_SCALE_FACTOR=2) at scale 2; and the
// caption preview follows the device pixel ratio.
#include "shell/ShellTestSupport.h"

#include "controls/TreeView32.h"
#include "editor/frames/StyleTarget.h"
#include "editor/frames/ToolFrame.h"
#include "editor/tools/ToolDescriptor.h"
#include "shell/AnnotationPage.h"
#include "shell/ConnectionTest.h"
#include "shell/DestinationPages.h"
#include "shell/FtpPage.h"
#include "shell/PreviewBox.h"
#include "shell/UMain.h"
#include "support/ClippedTexts.h"
#include "support/TestUtil.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class ClippedText : public ShellTest {};

// Every page in the states that show its longest texts.
void ExpectNoPageClipsItsTexts() {
    Config.DstFTPMore = true;
    Config.EdgeEfffectTornEdge = 50;
    Config.EdgeEfffectBorderSize = 10;
    Config.AnnotationOffset = 20;
    Config.AnnotationBorderSize = 10;
    Config.AnnotationMargins = 10;
    Config.AnnotationOpacity = 100;
    Config.WatermarkOffset = 20;
    Config.WatermarkOpacity = 100;
    TMainForm form(std::make_unique<TFakeHotkeys>());
    form.FtpPage->KeyringAvailable = [] { return false; };
    form.PrinterPage->PrinterNames = [] { return QStringList{}; };
    form.LoadControlsFromConfig();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TFtpPage& ftp = *form.FtpPage;
    ftp.ShowReport = nullptr;
    ftp.ConnectionTest->OnFinished(TConnectionTest::TResult{}); // "Could not connect ..."
    ASSERT_EQ(ftp.lbTestFTP->text(), "Could not connect to your server.");

    TTreeView32& tree = *form.FTreeView32;
    for (int i = 0; i < TMainForm::kPageCount; ++i) {
        tree.SetSelected(tree.GetItemAbsoluteIndex(i));
        form.TreeView32Change(&tree);
        const QStringList clipped = ClippedTexts(&form);
        EXPECT_TRUE(clipped.isEmpty()) << "page" << form.pTitle->text().toStdString() << ":\n"
                                       << clipped.join(u'\n').toStdString();
    }
}

// A frame's target showing its tool's defaults.
class TDefaultsTarget : public TStyleTarget {
public:
    explicit TDefaultsTarget(const TToolDescriptor& tool) : FTool(tool) {}
    std::any Style() const override { return FTool.DefaultStyle(Config, nullptr); }
    void SetStyle(const std::any&, TGesture) override {}
    void ApplyToAll() override {}

private:
    const TToolDescriptor& FTool;
};

// The properties frames as the editor's properties panel holds them, each tool's
// filled with its defaults.
void ExpectNoEditorFrameClipsItsTexts() {
    SetEditorDefaults(Config);
    QFrame panel;
    panel.resize(742, 85);
    panel.show();
    for (const TToolDescriptor* tool : ToolDescriptors()) {
        if (!tool->CreateFrame) continue;
        TDefaultsTarget target(*tool);
        TToolFrame* frame = tool->CreateFrame(&panel, target);
        frame->Fill();
        frame->show();
        const QStringList clipped = ClippedTexts(&panel);
        EXPECT_TRUE(clipped.isEmpty()) << frame->metaObject()->className() << ":\n"
                                       << clipped.join(u'\n').toStdString();
        delete frame;
    }
}

TEST_F(ClippedText, NoOptionsPageCutsATextAtScaleOne) {
    ExpectNoPageClipsItsTexts();
}

TEST_F(ClippedText, NoEditorFrameCutsATextAtScaleOne) {
    ExpectNoEditorFrameClipsItsTexts();
}

// The tests below run again with Qt scaling by 2.
TEST(ClippedTextScaled, TheScaleTwoTestsPassInAChildProcess) {
    const TChildRun run = RunAtScaleTwo(QStringLiteral("ScaleTwo.*"));
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.contains("[  PASSED  ] 3 tests")) << run.Output.toStdString();
}

class ScaleTwo : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(qApp->devicePixelRatio(), 2);
    }
};

TEST_F(ScaleTwo, DISABLED_NoOptionsPageCutsAText) {
    ExpectNoPageClipsItsTexts();
}

TEST_F(ScaleTwo, DISABLED_NoEditorFrameCutsAText) {
    ExpectNoEditorFrameClipsItsTexts();
}

// The caption is rendered at its logical size: on the screen it takes twice as many
// device pixels, as every other text of the page does.
TEST_F(ScaleTwo, DISABLED_TheCaptionPreviewFollowsTheDevicePixelRatio) {
    TMainForm form(std::make_unique<TFakeHotkeys>());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TPreviewBox* preview = form.AnnotationPage->imgAnnotation;
    preview->UpdateBuffer();
    ASSERT_EQ(preview->Buffer().Width(), 2 * preview->width());
    const Bitmap32& picture = preview->Picture();
    ASSERT_FALSE(picture.Empty());
    const TRect shown = preview->PictureRect();
    EXPECT_EQ(shown.Width(), 2 * picture.Width());
    EXPECT_EQ(shown.Height(), 2 * picture.Height());
    // The caption's top-left pixel covers a 2x2 block of the buffer.
    const Bitmap32& buffer = preview->Buffer();
    EXPECT_EQ(buffer.Pixel(shown.Left + 1, shown.Top + 1), buffer.Pixel(shown.Left, shown.Top));
}

} // namespace
