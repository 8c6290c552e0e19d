// Every number read from config.dat is held to the range its control offers, in one
// place, whatever the file says.
#include "core/SettingRanges.h"
#include "core/ConfigFile.h"
#include "core/ConfigLayout.h"
#include "core/ConfigTestSupport.h"

#include <algorithm>
#include <climits>
#include <set>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row per field: the name the loader reports in Reset, a pointer to member so the test can set
// and read that field on any TConfiguration, and the inclusive bounds of its control.
struct TExpectedRange {
    const char* Name;
    std::int32_t TConfiguration::*Field;
    std::int32_t Min;
    std::int32_t Max;
};

// clang-format off
#define KAPTO_EXPECT(name, min, max) {#name, &TConfiguration::name, min, max}
// The ranges of the options window's and the editor frames' controls.
const TExpectedRange kExpected[] = {
    KAPTO_EXPECT(AbsoluteIndex, 0, 13),
    KAPTO_EXPECT(EdgeEfffectTornEdge, 0, 50),
    KAPTO_EXPECT(EdgeEfffectBorderSize, 0, 10),
    KAPTO_EXPECT(AnnotationOffset, 0, 20),
    KAPTO_EXPECT(AnnotationFontSize, 1, 512),
    KAPTO_EXPECT(AnnotationBorderSize, 0, 10),
    KAPTO_EXPECT(AnnotationMargins, 0, 10),
    KAPTO_EXPECT(AnnotationOpacity, 0, 100),
    KAPTO_EXPECT(WatermarkOffset, 0, 20),
    KAPTO_EXPECT(WatermarkOpacity, 0, 100),
    KAPTO_EXPECT(EditorWidth, 1, 32767),
    KAPTO_EXPECT(EditorHeight, 1, 32767),
    KAPTO_EXPECT(ArrowToolLineSize, 1, 20),
    KAPTO_EXPECT(ArrowToolArrowSize, 0, 15),
    KAPTO_EXPECT(ArrowToolOpacity, 0, 255),
    KAPTO_EXPECT(ArrowToolStyle, 1, 2),
    KAPTO_EXPECT(ShapeToolBorderSize, 0, 10),
    KAPTO_EXPECT(ShapeToolRadius, 0, 20),
    KAPTO_EXPECT(ShapeToolOpacity, 0, 255),
    KAPTO_EXPECT(ShapeToolStyle, 1, 2),
    KAPTO_EXPECT(SequenceToolBorderSize, 0, 10),
    KAPTO_EXPECT(SequenceToolOpacity, 0, 255),
    KAPTO_EXPECT(SequenceToolFontSize, 8, 40),
    KAPTO_EXPECT(SequenceToolStyle, 1, 2),
    KAPTO_EXPECT(TextToolBorderSize, 0, 10),
    KAPTO_EXPECT(TextToolRadius, 0, 20),
    KAPTO_EXPECT(TextToolOpacity, 0, 255),
    KAPTO_EXPECT(TextToolFontSize, 1, 512),
    KAPTO_EXPECT(TextToolPadding, 0, 10),
    KAPTO_EXPECT(BlurToolRadius, 1, 15),
};
#undef KAPTO_EXPECT
// clang-format on

// Through a real file, as the program loads it.
TConfigLoad Load(const TConfiguration& written, TConfiguration& loaded) {
    // The record goes through SaveConfigurationData and a real file before LoadConfigurationFile
    // reads it; if the file cannot be written, an empty TConfigLoad is returned and loaded is left
    // as it was, so the caller's checks fail instead of the test stopping.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    QFile f(path);
    const QByteArray data = SaveConfigurationData(written);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return {};
    f.close();
    return LoadConfigurationFile(path, loaded);
}

} // namespace

// Each field is stored at six values: the int extremes, one past each bound and each bound itself.
// For AnnotationOpacity (0..100), 101 loads as 100 with state Repaired and Reset
// {"AnnotationOpacity"}, while 100 loads unchanged with state Loaded and an empty Reset.
TEST(SettingRanges, EveryNumberIsHeldToItsRangeOnLoad) {
    for (const TExpectedRange& r : kExpected) {
        // r.Min - 1 and r.Max + 1 cannot overflow, since every bound in the table lies between 0
        // and 32767.
        for (const auto& [stored, expected] : {std::pair{INT_MIN, r.Min},
                                               {r.Min - 1, r.Min},
                                               {r.Min, r.Min},
                                               {r.Max, r.Max},
                                               {r.Max + 1, r.Max},
                                               {INT_MAX, r.Max}}) {
            // The other fields start in range, so the only name Reset may hold is the field set
            // here.
            TConfiguration written = InRangeRecord();
            written.*r.Field = stored;
            TConfiguration loaded;
            const TConfigLoad load = Load(written, loaded);
            const bool changed = stored != expected;
            EXPECT_EQ(loaded.*r.Field, expected) << r.Name << " = " << stored;
            EXPECT_EQ(load.State, changed ? TConfigLoadState::Repaired : TConfigLoadState::Loaded)
                << r.Name << " = " << stored;
            EXPECT_EQ(load.Reset,
                      changed ? std::vector<std::string>{r.Name} : std::vector<std::string>{})
                << r.Name << " = " << stored;
        }
    }
}

// 70000 in the current FTP port is lowered to 65535 and -1 in a remembered proxy port raised to 0;
// Reset names each by its path, array index included.
TEST(SettingRanges, PortsOfEveryServerAreHeldToTheirRange) {
    TConfiguration written = InRangeRecord();
    written.DstFTP.Port = 70000;
    written.DstFTPLast[3].ProxyPort = -1;
    TConfiguration loaded;
    const TConfigLoad load = Load(written, loaded);
    EXPECT_EQ(loaded.DstFTP.Port, 65535);
    EXPECT_EQ(loaded.DstFTPLast[3].ProxyPort, 0);
    EXPECT_EQ(std::set<std::string>(load.Reset.begin(), load.Reset.end()),
              (std::set<std::string>{"DstFTP.Port", "DstFTPLast[3].ProxyPort"}));
}

// The program's table agrees with the one above, and together they cover every signed
// number of the record; colours, the hotkey and the reserved ActivationTime take any value.
TEST(SettingRanges, EveryIntegerFieldHasARange) {
    // ConfigurationRanges must name exactly the fields of kExpected with the same bounds, matched
    // by member pointer rather than by name; the layout's integer fields minus ActivationTime must
    // be that same set, and FTPRanges must cover exactly the FTP layout's integer fields.
    std::set<std::string> expected;
    for (const TExpectedRange& r : kExpected)
        expected.insert(r.Name);
    std::set<std::string> actual;
    for (const auto& r : ConfigurationRanges()) {
        actual.insert(r.Name);
        const auto it = std::find_if(std::begin(kExpected), std::end(kExpected),
                                     [&](const TExpectedRange& e) { return e.Field == r.Field; });
        // ASSERT stops here because a missing row leaves it at end, which the next line would
        // dereference.
        ASSERT_NE(it, std::end(kExpected)) << r.Name;
        EXPECT_EQ(std::pair(r.Min, r.Max), std::pair(it->Min, it->Max)) << r.Name;
    }
    EXPECT_EQ(actual, expected);

    // Colours are unsigned; of the signed numbers only the reserved one is free.
    std::set<std::string> integers;
    for (const std::string& name : configlayout::IntegerFields(configlayout::ConfigurationLayout()))
        integers.insert(name);
    integers.erase("ActivationTime");
    EXPECT_EQ(integers, expected);
    std::set<std::string> ftp;
    for (const auto& r : FTPRanges())
        ftp.insert(r.Name);
    const std::vector<std::string> ftpIntegers =
        configlayout::IntegerFields(configlayout::FTPLayout());
    EXPECT_EQ(ftp, std::set<std::string>(ftpIntegers.begin(), ftpIntegers.end()));
}
