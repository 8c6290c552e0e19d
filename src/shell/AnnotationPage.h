#pragma once
// The Annotation page: the caption's corner and offset, its colours, text (with
// the macro menu that appends "<TIME>", "<DATE>", "<COMPUTER NAME>" or "<USER
// NAME>"), font, border size, margins, opacity and shadow, and a live preview.

#include "core/KeyedSettings.h"
#include "core/UConfiguration.h"

#include <array>
#include <functional>
#include <optional>

#include <QFont>
#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class TColorBtn;
class TPreviewBox;
class TToolBtn;

class TAnnotationPage : public QWidget {
    Q_OBJECT
public:
    // AKeyed holds the text reading settings (kapto.conf), edited in place like AConfig.
    TAnnotationPage(TConfiguration& AConfig, TKeyedSettings& AKeyed, QWidget* AParent = nullptr);
    void Load();
    void UpdateAnnotationPreview();
    // Appends a macro to the end of the caption text.
    void AppendMacro(const QString& AMacro);
    void btAddAnnotationPresetClick();
    void btnAnnotationFontClick();

    QGroupBox* gbCorner;
    std::array<TToolBtn*, 4> btAnnCorners{}; // left top, right top, right bottom, left bottom
    QSlider* tkAnnOffset;
    QLabel* lbAnnotationOffset;
    TColorBtn* clbAnnBackground;
    TColorBtn* clbAnnFontColor;
    QLabel* lbAnnCaption;
    QPlainTextEdit* memoAnnCaption;
    TToolBtn* btAddAnnotationPreset;
    TToolBtn* btnAnnotationFont;
    QLabel* lbAnnBorderSizeCaption;
    QSlider* tkAnnBorderSize;
    QLabel* lbAnnotationBorderSize;
    TColorBtn* clbAnnBorder;
    QLabel* lbAnnMarginsCaption;
    QSlider* tkAnnMargins;
    QLabel* lbAnnMargins;
    QLabel* lbAnnOpacityCaption;
    QSlider* tkAnnOpacity;
    QLabel* lbAnnotationOpacity;
    QCheckBox* ckAnnotationShadow;
    QLabel* lbTextLanguages;
    QLineEdit* edTextLanguages;   // "eng+deu": the languages text is read in
    QCheckBox* ckRedactEveryShot; // finds and covers secrets in every shot
    TPreviewBox* imgAnnotation;
    QMenu* ppmAnnotationAdd;
    QAction* ItTime;
    QAction* ItDate;
    QAction* ItComputerName;
    QAction* ItUserName;

    // Asks for a font starting at the given one; nothing when cancelled.
    std::function<std::optional<QFont>(QWidget* AParent, const QFont& AStart)> ChooseFont;
    // Told after a change of the keyed settings, so the window that holds them can
    // write it where the shot pipeline and the editor read it.
    std::function<void()> OnKeyedChange;

private:
    TConfiguration& FConfig;
    TKeyedSettings& FKeyed;
    bool FLoading = false;
};

// The caption font of the settings as a QFont, and back.
QFont CaptionFont(const TConfiguration& AConfig);
void SetCaptionFont(TConfiguration& AConfig, const QFont& AFont);
