/*
 * Checks the About and How-to forms through their public widgets, synthetic events and the
 * fixture's Config. The About cases cover the version label, a notice year that never goes below
 * 2013, hover styling of the website label, and Ok hiding the box without resetting its texts. The
 * How-to cases cover how Config.ShowHowTo changes for each way of closing the form, and the
 * accessible name and description of the guide picture.
 */
#include "shell/ShellTestSupport.h"

#include "shell/UAbout.h"
#include "shell/UHowTo.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using AboutForm = ShellTest;

// Years before 2013 are shown as 2013: 2012 and 1999 both expect "2013", while 2026 stays as it
// is.
TEST_F(AboutForm, InitShowsTheVersionAndAYearNoEarlierThan2013) {
    const struct {
        int Year;
        QString Shown;
    } cases[] = {{2026, "2026"}, {2013, "2013"}, {2012, "2013"}, {1999, "2013"}};
    for (const auto& c : cases) {
        TAboutForm form;
        form.Init(QDate(c.Year, 6, 1));
        EXPECT_EQ(form.lbVersion->text(), QStringLiteral("Version : 7.0.0.0"));
        EXPECT_TRUE(form.lbNotice->text().contains(c.Shown)) << c.Year;
        // No unfilled "%d" placeholder may remain in the notice.
        EXPECT_FALSE(form.lbNotice->text().contains(QStringLiteral("%d")));
    }
}

TEST_F(AboutForm, WebsiteLooksLikeALinkOnlyWhileHovered) {
    TAboutForm form;
    const QPointF inside(2, 2);
    // The enter and leave events are sent straight to the label, so no real pointer movement is
    // needed.
    QEnterEvent enter(inside, inside, inside);
    QApplication::sendEvent(form.lbWebsite, &enter);
    EXPECT_TRUE(form.lbWebsite->font().underline());
    EXPECT_EQ(form.lbWebsite->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.lbWebsite, &leave);
    EXPECT_FALSE(form.lbWebsite->font().underline());
    EXPECT_EQ(form.lbWebsite->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(AboutForm, OkHidesTheBoxAndKeepsItsTexts) {
    TAboutForm form;
    form.Init();
    form.show();
    const QString version = form.lbVersion->text();
    form.btOk->click();
    EXPECT_FALSE(form.isVisible());
    // Showing the form again after Ok must keep the texts that Init set.
    form.show();
    EXPECT_EQ(form.lbVersion->text(), version);
}

using HowToForm = ShellTest;

// "Close" stores the opposite of the check box; the title bar's close button
// changes nothing.
TEST_F(HowToForm, CloseStoresTheCheckBoxAndTheTitleBarButtonDoesNot) {
    // Before is Config.ShowHowTo before the form opens and After is its expected value. Close
    // stores the opposite of DontShow whatever Before was (rows one and two), and the title bar's
    // button leaves Before as it was (rows three and four).
    const struct {
        bool DontShow;
        bool WithClose; // "Close", else the title bar's button
        bool Before;
        bool After;
    } cases[] = {
        {true, true, true, false},
        {false, true, false, true},
        {true, false, true, true},
        {true, false, false, false},
    };
    for (const auto& c : cases) {
        // Set before the form is built, and each row builds a new form, so no row depends on the
        // state left by another.
        Config.ShowHowTo = c.Before;
        THowToForm form;
        EXPECT_FALSE(form.ckDontShow->isChecked()); // unchecked at start
        form.show();
        form.ckDontShow->setChecked(c.DontShow);
        if (c.WithClose)
            form.btContinue->click();
        else
            form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(Config.ShowHowTo, c.After) << c.DontShow << c.WithClose << c.Before;
    }
}

// Assistive technology reads the guide picture's three steps as text.
TEST_F(HowToForm, ThePictureCarriesItsStepsAsText) {
    // The hotkey is set before the form is built, so the picture's description names it as
    // "Ctrl+F2".
    Config.Hotkey = 0x4000 | 0x71; // Ctrl+F2
    THowToForm form;
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(form.Image32);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(QAccessible::Name), "How to take a screen shot");
    const QString steps = picture->text(QAccessible::Description);
    // Only substrings are checked, so the wording around each step can change without breaking the
    // test.
    for (const char* step : {"1. Press the hotkey Ctrl+F2", "2. Make a selection", "drag to select",
                             "scroll to zoom", "3. Annotate or send", "system tray"})
        EXPECT_TRUE(steps.contains(QLatin1String(step))) << step << " in " << steps.toStdString();
}

} // namespace
