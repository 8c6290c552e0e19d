/*
 * Builds the annotation options page, which edits a TConfiguration and a TKeyedSettings in place
 * through references. Each slider, colour button, check box and the caption memo writes its field
 * as it changes, and most then redraw the preview. Load copies the record into the controls with
 * FLoading set, so preview redraws and the redact handler do nothing until the end; it then draws
 * the preview once. Text-reading settings pass through ReadTextSettings and WriteTextSettings on
 * the keyed store and are reported through OnKeyedChange. CaptionFont and SetCaptionFont convert
 * between the record's font fields and a QFont.
 */
#include "shell/AnnotationPage.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "core/FontStyles.h"
#include "core/SettingRanges.h"
#include "enhance/UEnhance.h"
#include "ocr/OcrEngine.h"
#include "ocr/TextSettings.h"
#include "shell/OptionPageKit.h"
#include "shell/OptionRules.h"
#include "shell/PreviewBox.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>

using namespace optionpage;

namespace {

// The constructor uses this as the default ChooseFont. It returns the picked font when the dialog
// is accepted and nothing when it is cancelled.
std::optional<QFont> AskForFont(QWidget* AParent, const QFont& AStart) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, AStart, AParent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

// How much of the memo's text fits in the caption setting once each line break has
// become CR LF; never ends inside a surrogate pair.
qsizetype CaptionLengthThatFits(const QString& APlain) {
    // Counts UTF-16 units as they will be stored, with each '\n' counting 2 because it becomes CR
    // LF. For example, with a limit of 5, "ab\ncd" counts 1, 2, 4, 5, 6 and passes the limit at i
    // = 4. It returns 4 and keeps "ab\nc", which is 5 units. If the unit just before the cut is a
    // high surrogate, the cut moves back one so the pair is not split.
    qsizetype units = 0;
    for (qsizetype i = 0; i < APlain.size(); ++i) {
        units += APlain.at(i) == u'\n' ? 2 : 1;
        if (units > kMaxSettingTextLength) return APlain.at(i - 1).isHighSurrogate() ? i - 1 : i;
    }
    // The whole text fits, line breaks included.
    return APlain.size();
}

QSlider* AddValueTrackBar(QWidget* AParent, int AX, int AY, int AMax, const QString& ACaption,
                          QLabel** ACaptionLabel, QLabel** AValueLabel) {
    // The slider sits 18 px below its caption. The value label sits to its right at AX + 154, 3 px
    // lower so it lines up with the slider. Both labels are returned through the out-parameters.
    QSlider* slider = AddTrackBar(AParent, AX, AY + 18, 150, AMax, ACaption);
    *ACaptionLabel = AddCaption(AParent, AX, AY, ACaption, slider);
    *AValueLabel = AddLabel(AParent, AX + 154, AY + 21, QString());
    return slider;
}

} // namespace

QFont CaptionFont(const TConfiguration& AConfig) {
    // The record stores the name, size and styles separately. This rebuilds a QFont from them.
    QFont font(AConfig.AnnotationFontName);
    // Sizes below 1 become 1, so a stored size of 0 or less still gives a valid font (0 gives 1
    // pt).
    font.setPointSize(std::max(1, AConfig.AnnotationFontSize));
    ApplyFontStyles(font, AConfig.AnnotationFontStyle);
    return font;
}

void SetCaptionFont(TConfiguration& AConfig, const QFont& AFont) {
    AConfig.AnnotationFontName = AFont.family();
    AConfig.AnnotationFontSize =
        AFont.pointSize() > 0 ? AFont.pointSize() : AConfig.AnnotationFontSize;
    AConfig.AnnotationFontStyle = FontStylesOf(AFont);
}

TAnnotationPage::TAnnotationPage(TConfiguration& AConfig, TKeyedSettings& AKeyed, QWidget* AParent)
    : QWidget(AParent), ChooseFont(AskForFont), FConfig(AConfig), FKeyed(AKeyed) {
    gbCorner = AddGroup(this, QRect(kLeft, 6, 134, 58), QStringLiteral("  Corner  "));
    // The button's index is cast straight to TCorner, so the button order and the TCorner values
    // must agree.
    btAnnCorners = AddCornerButtons(
        gbCorner, [this](int ACorner) { FConfig.AnnotationCorner = TCorner(ACorner); });
    // The maximum offset is 20.
    tkAnnOffset = AddTrackBar(this, kLeft + 150, 30, 150, 20, QStringLiteral("Offset"));
    lbAnnotationOffset = AddLabel(this, kLeft + 304, 33, QString());

    // The colour written by each colour button; the preview follows.
    const auto colorInto = [this](TColor& AField) {
        // The returned handler holds a reference to one field of the record. Each colour change
        // writes that field and then redraws the preview.
        return [this, &AField](TColor AColor) {
            AField = AColor;
            UpdateAnnotationPreview();
        };
    };
    clbAnnBackground = AddColorBtn(this, kLeft + 345, 28, 0, QStringLiteral("Background Color"),
                                   colorInto(FConfig.AnnotationBackground));
    clbAnnFontColor = AddColorBtn(this, kLeft + 273, 64, 2, QStringLiteral("Text Color"),
                                  colorInto(FConfig.AnnotationFontColor));
    memoAnnCaption = new QPlainTextEdit(this);
    memoAnnCaption->setGeometry(kLeft, 92, 330, 56);
    memoAnnCaption->setToolTip(QStringLiteral("Caption"));
    // Tab moves on to the next control rather than typing into the caption.
    memoAnnCaption->setTabChangesFocus(true);
    QPalette yellow = memoAnnCaption->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));
    memoAnnCaption->setPalette(yellow);
    lbAnnCaption = AddCaption(this, kLeft, 72, QStringLiteral("Caption"), memoAnnCaption);
    btAddAnnotationPreset =
        AddToolBtn(this, kLeft + 336, 92, QStringLiteral("add"), QStringLiteral("Add"));
    btnAnnotationFont =
        AddToolBtn(this, kLeft + 336, 122, QStringLiteral("font"), QStringLiteral("Font"));

    tkAnnBorderSize = AddValueTrackBar(this, kLeft, 160, 10, QStringLiteral("Border Size"),
                                       &lbAnnBorderSizeCaption, &lbAnnotationBorderSize);
    clbAnnBorder = AddColorBtn(this, kLeft + 200, 176, 1, QStringLiteral("Border Color"),
                               colorInto(FConfig.AnnotationBorderColor));
    tkAnnMargins = AddValueTrackBar(this, kLeft, 210, 10, QStringLiteral("Margins"),
                                    &lbAnnMarginsCaption, &lbAnnMargins);
    tkAnnOpacity = AddValueTrackBar(this, kLeft + 200, 210, 100, QStringLiteral("Opacity"),
                                    &lbAnnOpacityCaption, &lbAnnotationOpacity);
    ckAnnotationShadow = AddCheck(this, kLeft, 266, QStringLiteral("Drop Shadow"));

    // Reading text in shots: languages joined by "+", and redacting every shot.
    edTextLanguages = AddEdit(this, kLeft + 110, 294, 150);
    lbTextLanguages =
        AddCaption(this, kLeft, 297, QStringLiteral("Text languages"), edTextLanguages);
    edTextLanguages->setToolTip(
        QStringLiteral("Installed: %1").arg(InstalledOcrLanguages().join(QStringLiteral(", "))));
    ckRedactEveryShot =
        AddCheck(this, kLeft, 322, QStringLiteral("Redact sensitive text in every shot"));
    connect(edTextLanguages, &QLineEdit::editingFinished, this, [this] {
        // Only the languages change: the redact flag and any other text settings are read back
        // first and written unchanged.
        TTextSettings text = ReadTextSettings(FKeyed);
        const QStringList typed = edTextLanguages->text().split(
            QRegularExpression(QStringLiteral("[+,\\s]+")), Qt::SkipEmptyParts);
        // The typed list goes through ReadTextSettings on a scratch store, so it gets the same
        // handling as languages read from the keyed settings. The result replaces only FLanguages.
        TKeyedSettings probe;
        probe.SetList(kTextLanguagesKey, typed);
        text.FLanguages = ReadTextSettings(probe).FLanguages;
        WriteTextSettings(text, FKeyed);
        // The field is rewritten with the list that was kept, joined by '+', so the user sees what
        // was stored.
        edTextLanguages->setText(text.FLanguages.join(QLatin1Char('+')));
        if (OnKeyedChange) OnKeyedChange();
    });
    connect(ckRedactEveryShot, &QCheckBox::toggled, this, [this](bool AOn) {
        // Load sets this box, which emits toggled. FLoading keeps that from writing back and
        // calling OnKeyedChange.
        if (FLoading) return;
        TTextSettings text = ReadTextSettings(FKeyed);
        text.FRedactEveryShot = AOn;
        WriteTextSettings(text, FKeyed);
        if (OnKeyedChange) OnKeyedChange();
    });

    AddSeparator(this, 348, 420);
    imgAnnotation = new TPreviewBox(this);
    imgAnnotation->setGeometry(4, 354, 420, 134);
    imgAnnotation->SetLogicalPicture(true);

    ppmAnnotationAdd = new QMenu(this);
    ItTime = ppmAnnotationAdd->addAction(QStringLiteral("Time"));
    ItDate = ppmAnnotationAdd->addAction(QStringLiteral("Date"));
    ppmAnnotationAdd->addSeparator();
    ItComputerName = ppmAnnotationAdd->addAction(QStringLiteral("Computer Name"));
    ItUserName = ppmAnnotationAdd->addAction(QStringLiteral("User Name"));
    // Each menu item appends its macro through AppendMacro, which passes the text through the
    // memo's length check and redraws the preview.
    const std::pair<QAction*, const char*> macros[] = {{ItTime, "<TIME>"},
                                                       {ItDate, "<DATE>"},
                                                       {ItComputerName, "<COMPUTER NAME>"},
                                                       {ItUserName, "<USER NAME>"}};
    for (const auto& [item, macro] : macros)
        connect(item, &QAction::triggered, this,
                [this, text = QString::fromLatin1(macro)] { AppendMacro(text); });

    connect(tkAnnOffset, &QSlider::valueChanged, this, [this](int AValue) {
        // The offset updates the record and its value label but does not redraw the preview.
        FConfig.AnnotationOffset = AValue;
        ShowValue(lbAnnotationOffset, AValue, QStringLiteral(" px"));
    });
    connect(memoAnnCaption, &QPlainTextEdit::textChanged, this, [this] {
        // A paste past the longest caption is cut (lines end in CR LF in the setting),
        // which changes the text again.
        const QString plain = memoAnnCaption->toPlainText();
        const qsizetype keep = CaptionLengthThatFits(plain);
        // Removing the excess emits textChanged again. The second pass then fits, so it stores the
        // caption and redraws. Returning here keeps the overlong text out of the record.
        if (keep < plain.size()) {
            QTextCursor cut(memoAnnCaption->document());
            cut.setPosition(int(keep));
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            return;
        }
        // The memo holds '\n' line breaks, while the record holds CR LF. Load converts the other
        // way.
        FConfig.AnnotationCaption = QString(plain).replace(u'\n', QStringLiteral("\r\n"));
        UpdateAnnotationPreview();
    });
    btAddAnnotationPreset->OnClick = [this](TToolBtn*) { btAddAnnotationPresetClick(); };
    btnAnnotationFont->OnClick = [this](TToolBtn*) { btnAnnotationFontClick(); };
    connect(tkAnnBorderSize, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.AnnotationBorderSize = AValue;
        ShowValue(lbAnnotationBorderSize, AValue, QStringLiteral(" px"));
        UpdateAnnotationPreview();
    });
    connect(tkAnnMargins, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.AnnotationMargins = AValue;
        ShowValue(lbAnnMargins, AValue, QStringLiteral(" px"));
        UpdateAnnotationPreview();
    });
    connect(tkAnnOpacity, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.AnnotationOpacity = AValue;
        ShowValue(lbAnnotationOpacity, AValue, QStringLiteral(" %"));
        // Opacity only changes the master alpha of the picture already drawn and repaints it,
        // without rebuilding the annotation.
        imgAnnotation->Picture().SetMasterAlpha(OpacityAlpha(AValue));
        imgAnnotation->Changed();
    });
    BindCheck(ckAnnotationShadow, FConfig.AnnotationShadow, [this] { UpdateAnnotationPreview(); });
}

void TAnnotationPage::Load() {
    // Set first so every handler below that redraws returns early from UpdateAnnotationPreview.
    FLoading = true;
    SetCorner(btAnnCorners, int(FConfig.AnnotationCorner));
    // Kept first: each control's handler writes into the record as it loads.
    const TConfiguration c = FConfig;
    tkAnnOffset->setValue(c.AnnotationOffset);
    clbAnnBackground->SetSelectedColor(c.AnnotationBackground);
    clbAnnFontColor->SetSelectedColor(c.AnnotationFontColor);
    clbAnnBorder->SetSelectedColor(c.AnnotationBorderColor);
    // A slider emits valueChanged only when its value changes. Setting the label here covers a
    // value equal to the slider's current one, which would otherwise leave the label blank.
    ShowValue(lbAnnotationOffset, c.AnnotationOffset, QStringLiteral(" px"));
    QString caption = c.AnnotationCaption;
    memoAnnCaption->setPlainText(caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The memo's handler has just rewritten the caption: line breaks became CR LF, and the text
    // may have been cut to fit. This puts back the caption exactly as it was stored.
    FConfig.AnnotationCaption = c.AnnotationCaption;
    tkAnnBorderSize->setValue(c.AnnotationBorderSize);
    tkAnnMargins->setValue(c.AnnotationMargins);
    tkAnnOpacity->setValue(c.AnnotationOpacity);
    ShowValue(lbAnnotationBorderSize, c.AnnotationBorderSize, QStringLiteral(" px"));
    ShowValue(lbAnnMargins, c.AnnotationMargins, QStringLiteral(" px"));
    ShowValue(lbAnnotationOpacity, c.AnnotationOpacity, QStringLiteral(" %"));
    ckAnnotationShadow->setChecked(c.AnnotationShadow);
    // The keyed settings are read last. The redact box's toggled handler ignores this because
    // FLoading is still set.
    const TTextSettings text = ReadTextSettings(FKeyed);
    edTextLanguages->setText(text.FLanguages.join(QLatin1Char('+')));
    ckRedactEveryShot->setChecked(text.FRedactEveryShot);
    FLoading = false;
    // Draws one preview once every control holds the loaded values.
    UpdateAnnotationPreview();
}

void TAnnotationPage::UpdateAnnotationPreview() {
    // During Load this is skipped, so the preview is not redrawn for each control.
    if (FLoading) return;
    Bitmap32& picture = imgAnnotation->Picture();
    // Redraws the annotation from the record, then blends it with a master alpha taken from the
    // opacity.
    BuildAnnotation(picture, FConfig);
    picture.SetDrawMode(TDrawMode::dmBlend);
    picture.SetMasterAlpha(OpacityAlpha(FConfig.AnnotationOpacity));
    imgAnnotation->Changed();
}

void TAnnotationPage::AppendMacro(const QString& AMacro) {
    // setPlainText replaces the whole text and emits textChanged, so the length limit, the record
    // and the preview all update. The cursor is then moved to the end.
    memoAnnCaption->setPlainText(memoAnnCaption->toPlainText() + AMacro);
    memoAnnCaption->moveCursor(QTextCursor::End);
}

void TAnnotationPage::btAddAnnotationPresetClick() {
    // Opens the menu at the button's top-left corner in screen coordinates.
    ppmAnnotationAdd->popup(btAddAnnotationPreset->mapToGlobal(QPoint(0, 0)));
}

void TAnnotationPage::btnAnnotationFontClick() {
    // The picker starts at the current caption font. When it is cancelled, nothing changes.
    const std::optional<QFont> font = ChooseFont(this, CaptionFont(FConfig));
    if (!font) return;
    SetCaptionFont(FConfig, *font);
    UpdateAnnotationPreview();
}
