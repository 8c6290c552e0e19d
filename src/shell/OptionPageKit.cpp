/*
 * Creates option-page controls at fixed pixel positions on a parent and sizes labels and buttons
 * to their text. Every control that a user operates gets its caption or hint as its accessible
 * name. The bind helpers connect check boxes and radio buttons to a setting through lambdas, so a
 * bool passed to BindCheck must outlive its check box.
 */
#include "shell/OptionPageKit.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "core/SettingRanges.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace optionpage {

namespace {

// The caption without the colon some labels end with.
QString NameOf(const QString& ACaption) {
    // Trimming on both sides of the chop turns "  Port: " into "Port". Only one trailing colon is
    // removed.
    QString name = ACaption.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

} // namespace

QLabel* AddLabel(QWidget* AParent, int AX, int AY, const QString& AText, bool ABold) {
    auto* label = new QLabel(AText, AParent);
    if (ABold) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    label->move(AX, AY);
    label->adjustSize();
    return label;
}

void NameField(QWidget* AField, const QString& AName) {
    AField->setAccessibleName(AName);
    // findChildren searches all descendants, so the line edit inside an editable drop-down or a
    // key sequence edit gets the same name.
    for (QLineEdit* inner : AField->findChildren<QLineEdit*>())
        inner->setAccessibleName(AName);
}

QLabel* AddCaption(QWidget* AParent, int AX, int AY, const QString& AText, QWidget* ABuddy) {
    QLabel* label = AddLabel(AParent, AX, AY, AText);
    // The buddy lets the label's mnemonic move the focus to the field.
    label->setBuddy(ABuddy);
    NameField(ABuddy, NameOf(AText));
    return label;
}

QCheckBox* AddCheck(QWidget* AParent, int AX, int AY, const QString& AText) {
    auto* check = new QCheckBox(AText, AParent);
    check->move(AX, AY);
    check->adjustSize();
    check->setAccessibleName(AText);
    return check;
}

QRadioButton* AddRadio(QWidget* AParent, int AX, int AY, const QString& AText) {
    auto* radio = new QRadioButton(AText, AParent);
    radio->move(AX, AY);
    radio->adjustSize();
    radio->setAccessibleName(AText);
    return radio;
}

QLineEdit* AddEdit(QWidget* AParent, int AX, int AY, int AWidth) {
    auto* edit = new QLineEdit(AParent);
    edit->setGeometry(AX, AY, AWidth, kRowHeight);
    // Every edit made here is capped at kMaxSettingTextLength characters.
    edit->setMaxLength(kMaxSettingTextLength);
    return edit;
}

QSlider* AddTrackBar(QWidget* AParent, int AX, int AY, int AWidth, int AMax, const QString& AHint) {
    auto* slider = new QSlider(Qt::Horizontal, AParent);
    slider->setGeometry(AX, AY, AWidth, kRowHeight);
    slider->setRange(0, AMax);
    // The page step and the tick interval are a tenth of the range, but at least 1: AMax 100 gives
    // 10, and AMax 5 gives 1.
    slider->setPageStep(std::max(1, AMax / 10));
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(std::max(1, AMax / 10));
    slider->setToolTip(AHint);
    slider->setAccessibleName(AHint);
    return slider;
}

TToolBtn* AddToolBtn(QWidget* AParent, int AX, int AY, const QString& AGlyph, const QString& AHint,
                     int AGroup, bool AAllowAllUp) {
    auto* button = new TToolBtn(AParent);
    // Tool buttons are always 25x25, while colour buttons are 57x25.
    button->setGeometry(AX, AY, 25, 25);
    button->LoadGlyphs(AGlyph);
    button->SetHint(AHint);
    button->SetGroupIndex(AGroup);
    button->SetAllowAllUp(AAllowAllUp);
    return button;
}

TColorBtn* AddColorBtn(QWidget* AParent, int AX, int AY, int AStyle, const QString& AHint,
                       const std::function<void(TColor)>& AOnColor) {
    auto* button = new TColorBtn(AParent);
    button->setGeometry(AX, AY, 57, 25);
    button->SetStyle(TColorBtnStyle(AStyle));
    button->SetHint(AHint);
    // The lambda keeps its own copy of AOnColor, so the caller may pass a temporary.
    button->OnColorSelected = [AOnColor](TColorBtn* ASender) {
        AOnColor(ASender->SelectedColor());
    };
    return button;
}

QFrame* AddSeparator(QWidget* AParent, int AY, int AWidth) {
    auto* line = new QFrame(AParent);
    line->setGeometry(4, AY, AWidth, 3);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setLineWidth(1);
    return line;
}

QGroupBox* AddGroup(QWidget* AParent, const QRect& AGeometry, const QString& ACaption) {
    auto* group = new QGroupBox(ACaption, AParent);
    group->setGeometry(AGeometry);
    group->setAccessibleName(ACaption.trimmed());
    return group;
}

std::array<TToolBtn*, 4> AddCornerButtons(QGroupBox* AGroup,
                                          const std::function<void(int)>& AOnCorner) {
    // Both tables are in corner order. The buttons sit 28 pixels apart starting at x 10, all in
    // group 1, with AllowAllUp off.
    static const char* const kGlyphs[] = {"corner-left-top", "corner-right-top",
                                          "corner-right-bottom", "corner-left-bottom"};
    static const char* const kHints[] = {"Left Top", "Right Top", "Right Bottom", "Left Bottom"};
    std::array<TToolBtn*, 4> buttons{};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = AddToolBtn(AGroup, 10 + i * 28, 22, QString::fromLatin1(kGlyphs[i]),
                                QString::fromLatin1(kHints[i]), 1, false);
        buttons[i]->OnClick = [AOnCorner, i](TToolBtn*) { AOnCorner(i); };
    }
    return buttons;
}

void SetCorner(const std::array<TToolBtn*, 4>& AButtons, int ACorner) {
    // A corner outside 0..3, such as -1, leaves all four buttons up.
    for (int i = 0; i < 4; ++i)
        if (i != ACorner) AButtons[i]->SetDown(false);
    if (ACorner >= 0 && ACorner < 4) AButtons[ACorner]->SetDown(true);
}

QWidget* MakeTextPage(const QString& AText) {
    auto* page = new QWidget;
    auto* text = new QLabel(AText, page);
    text->setWordWrap(true);
    // The text sits at y 12 and is 60 pixels high. Its width is the page width minus both margins:
    // 428 - 32 = 396.
    text->setGeometry(kLeft, 12, kPageWidth - 2 * kLeft, 60);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return page;
}

void BindCheck(QCheckBox* ACheck, bool& AField, const std::function<void()>& AAfter) {
    // The field is captured by reference. The check box is the connection's context, so the
    // connection ends when the check box is destroyed.
    QObject::connect(ACheck, &QCheckBox::toggled, ACheck, [&AField, AAfter](bool AChecked) {
        AField = AChecked;
        if (AAfter) AAfter();
    });
}

void BindRadios(std::initializer_list<QRadioButton*> ARadios,
                const std::function<void(int)>& ASet) {
    int index = 0;
    for (QRadioButton* radio : ARadios) {
        // Each lambda keeps its own index. toggled also fires for the button being turned off, so
        // only the newly checked one calls ASet.
        QObject::connect(radio, &QRadioButton::toggled, radio, [ASet, index](bool AChecked) {
            if (AChecked) ASet(index);
        });
        ++index;
    }
}

void CheckRadio(std::initializer_list<QRadioButton*> ARadios, int AIndex) {
    int index = 0;
    // An index outside the list checks nothing and leaves the current choice unchanged.
    for (QRadioButton* radio : ARadios)
        if (index++ == AIndex) radio->setChecked(true);
}

void ShowValue(QLabel* ALabel, int AValue, const QString& AUnit) {
    ALabel->setText(QString::number(AValue) + AUnit);
    // Resizing keeps a longer number from being clipped.
    ALabel->adjustSize();
}

} // namespace optionpage
