#pragma once
// What the shell's window tests share: a private config home (the start-up entry and
// config.dat go there), Config reset to its defaults, and a hotkey service that
// only keeps a table, so that tests can hold keys "taken" and press registered ones.
// The same service can act as a desktop that binds the keys itself (DesktopBinds) or
// as a session without global hotkeys, where the user binds commands in sway
// (NotOffered).

#include "core/UConfiguration.h"
#include "platform/GlobalHotkeys.h"
#include "platform/KeyBindingText.h"

#include <map>
#include <set>

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TFakeHotkeys : public GlobalHotkeys {
public:
    bool Register(int AId, TShortCut AShortCut) override {
        if (AShortCut == 0 || Taken.count(AShortCut)) return false;
        for (const auto& [id, shortCut] : Registered)
            if (id != AId && shortCut == AShortCut) return false;
        Registered[AId] = AShortCut;
        return true;
    }
    void Unregister(int AId) override { Registered.erase(AId); }
    bool Offered() const override { return !NotOffered; }
    bool DesktopBindsKeys() const override { return DesktopBinds; }
    QString BoundTrigger(int AId) const override {
        const auto found = Bound.find(AId);
        return found != Bound.end() ? found->second : QString();
    }
    bool CanOpenSettings() const override { return DesktopBinds; }
    void OpenSettings() override { ++SettingsOpened; }
    QString BindingLine(TShortCut AShortCut, const QString& ACommand) const override {
        return NotOffered ? CompositorBindingLine(TCompositor::Sway, AShortCut, ACommand)
                          : QString();
    }

    // The id registered for a key, or 0.
    int IdOf(TShortCut AShortCut) const {
        for (const auto& [id, shortCut] : Registered)
            if (shortCut == AShortCut) return id;
        return 0;
    }

    std::map<int, TShortCut> Registered;
    std::set<TShortCut> Taken; // held by "another program"
    bool DesktopBinds = false;
    bool NotOffered = false;
    std::map<int, QString> Bound; // id -> the desktop's trigger text
    int SettingsOpened = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        qputenv("XDG_CONFIG_HOME", FHome.path().toLocal8Bit());
        Config = TConfiguration();
        SetGeneralDefaults(Config);
        SetEditorDefaults(Config);
        Config.ShowHowTo = false;
    }

    QString ConfigHome() const { return FHome.path(); }

private:
    QTemporaryDir FHome;
};
