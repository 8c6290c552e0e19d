#pragma once
// What the shell's window tests share: a private config home (the start-up entry and
// config.dat go there), Config reset to its defaults, and a hotkey service that
// only keeps a table, so that tests can hold keys "taken" and press registered ones.

#include "core/UConfiguration.h"
#include "platform/GlobalHotkeys.h"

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

    // The id registered for a key, or 0.
    int IdOf(TShortCut AShortCut) const {
        for (const auto& [id, shortCut] : Registered)
            if (shortCut == AShortCut) return id;
        return 0;
    }

    std::map<int, TShortCut> Registered;
    std::set<TShortCut> Taken; // held by "another program"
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
