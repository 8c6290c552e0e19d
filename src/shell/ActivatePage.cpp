/*
 * Builds the hotkey options page with fixed pixel positions. It holds a bold heading, the
 * configurable hotkey field with a refresh button that starts hidden, and two sunken panels
 * showing fixed keys. Below them is a desktop-keys section: a heading, a read-only text box and a
 * settings button, which start hidden. ShowDesktopKeys and HideDesktopKeys show or hide that
 * section, and the settings button is the only part of it that is shown on request.
 */
#include "shell/ActivatePage.h"

#include "controls/ToolBtn.h"
#include "shell/HotKeyEdit.h"
#include "shell/OptionPageKit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// kLeft is the left edge of every control. kFieldWidth and kFieldHeight size the hotkey field and
// the key panels, and the refresh button is a kFieldHeight square placed 6 px to the right of the
// field.
constexpr int kLeft = 16;
constexpr int kFieldWidth = 220;
constexpr int kFieldHeight = 24;
constexpr int kTextWidth = 400;

// Puts the label's top-left corner at (kLeft, ATop) and sizes it to its text. AParent owns the
// label.
QLabel* MakeLabel(QWidget* AParent, int ATop, const QString& AText) {
    auto* label = new QLabel(AText, AParent);
    label->move(kLeft, ATop);
    label->adjustSize();
    return label;
}

// A sunken read-only panel showing a fixed key.
QLabel* MakeKeyPanel(QWidget* AParent, int ATop, const QString& ACaption) {
    auto* panel = new QLabel(ACaption, AParent);
    panel->setGeometry(kLeft, ATop, kFieldWidth, kFieldHeight);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The caption's leading spaces are the only gap between the frame and the key text.
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without auto-fill the label would not paint the palette's Window colour, and the light grey
    // background would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    panel->setPalette(palette);
    return panel;
}

} // namespace

TActivatePage::TActivatePage(QWidget* AParent) : QWidget(AParent) {
    lbHotkey = MakeLabel(this, 12, QStringLiteral("Hotkey"));
    // Taken from the heading's own font so family and size stay the same. The same bold font is
    // reused for the desktop-keys heading.
    QFont bold = lbHotkey->font();
    bold.setBold(true);
    lbHotkey->setFont(bold);
    // Sized again because bold text is wider than the size MakeLabel computed.
    lbHotkey->adjustSize();

    lbHotkeyDescription = MakeLabel(this, 36, QStringLiteral("Capture window or rectangle"));
    HotKey = new THotKey(this);
    HotKey->setGeometry(kLeft, 54, kFieldWidth, kFieldHeight);
    optionpage::NameField(HotKey, QStringLiteral("Hotkey"));
    lbHotkey->setBuddy(HotKey);
    btRefreshHotkey = new TToolBtn(this);
    btRefreshHotkey->setGeometry(kLeft + kFieldWidth + 6, 54, kFieldHeight, kFieldHeight);
    btRefreshHotkey->LoadGlyphs(QStringLiteral("refresh"));
    btRefreshHotkey->SetHint(QStringLiteral("Refresh"));
    // Starts hidden, and nothing in this file shows it.
    btRefreshHotkey->hide();

    lbDesktop = MakeLabel(this, 100, QStringLiteral("Capture entire desktop"));
    pDesktopKey = MakeKeyPanel(this, 118, QStringLiteral("  PRINT SCREEN"));
    lbActiveWindow = MakeLabel(this, 160, QStringLiteral("Capture active window"));
    pActiveWindowKey = MakeKeyPanel(this, 178, QStringLiteral("  ALT - PRINT SCREEN"));

    lbDesktopKeys = MakeLabel(this, 222, QStringLiteral("Keys bound by the desktop"));
    lbDesktopKeys->setFont(bold);
    mmDesktopKeys = new QPlainTextEdit(this);
    mmDesktopKeys->setGeometry(kLeft, 242, kTextWidth, 76);
    mmDesktopKeys->setReadOnly(true);
    mmDesktopKeys->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmDesktopKeys->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    // The accessible name starts out as the heading's text. ShowDesktopKeys sets both to the same
    // new heading.
    mmDesktopKeys->setAccessibleName(lbDesktopKeys->text());
    lbDesktopKeys->setBuddy(mmDesktopKeys);
    btShortcutSettings = new QPushButton(QStringLiteral("Open shortcut settings"), this);
    btShortcutSettings->adjustSize();
    btShortcutSettings->move(kLeft, 326);
    btShortcutSettings->setAccessibleName(btShortcutSettings->text());
    // The desktop-keys section stays hidden until ShowDesktopKeys is called.
    HideDesktopKeys();
}

void TActivatePage::ShowDesktopKeys(const QString& AHeading, const QString& AText,
                                    bool ASettingsButton) {
    lbDesktopKeys->setText(AHeading);
    // Resized after the text changes so a longer heading is not clipped to the old width.
    lbDesktopKeys->adjustSize();
    mmDesktopKeys->setAccessibleName(AHeading);
    // Comparing first avoids setPlainText when nothing changed, since setPlainText resets the
    // cursor, selection and scroll position.
    if (mmDesktopKeys->toPlainText() != AText) mmDesktopKeys->setPlainText(AText);
    lbDesktopKeys->show();
    mmDesktopKeys->show();
    // The heading and text are always shown here, and only the button follows ASettingsButton.
    btShortcutSettings->setVisible(ASettingsButton);
}

void TActivatePage::HideDesktopKeys() {
    // Hides all three parts together, the same set that ShowDesktopKeys shows.
    lbDesktopKeys->hide();
    mmDesktopKeys->hide();
    btShortcutSettings->hide();
}
