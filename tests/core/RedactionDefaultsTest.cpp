/*
 * Fresh settings read as pixelation with the default block size and colour; written defaults read
 * back and sit under the BlurTool keys beside other keys; any style, block size or colour that
 * cannot be used gives the defaults.
 */
#include "core/RedactionDefaults.h"

#include <gtest/gtest.h>

TEST(RedactionDefaults, FreshSettingsPixelateWithLargeBlocks) {
    const TRedactionDefaults d = ReadRedactionDefaults(TKeyedSettings{});
    EXPECT_EQ(d.Style, TRedactStyle::rsPixelate);
    EXPECT_EQ(d.BlockSize, kDefaultPixelBlock);
    EXPECT_EQ(d.SolidColor, kDefaultSolidColor);
}

TEST(RedactionDefaults, WrittenValuesReadBackAndOtherKeysStay) {
    TKeyedSettings settings;
    settings.SetText("Other/Key", "kept");
    const TRedactionDefaults d{TRedactStyle::rsSolid, 24, 0xFF12AB34};
    WriteRedactionDefaults(d, settings);
    EXPECT_EQ(ReadRedactionDefaults(settings), d);
    // Style is stored as the word "Solid" and the colour 0xFF12AB34 as lower-case "#12ab34", with
    // the alpha byte left out.
    EXPECT_EQ(settings.Text("BlurTool/Style", {}), "Solid");
    EXPECT_EQ(settings.Text("BlurTool/SolidColor", {}), "#12ab34");
    EXPECT_EQ(settings.Text("Other/Key", {}), "kept");
}

TEST(RedactionDefaults, UnusableValuesGiveTheDefaults) {
    struct Case {
        const char *Key, *Value;
    } cases[] = {
        {"BlurTool/Style", "Mosaic"},         {"BlurTool/Style", ""},
        {"BlurTool/BlockSize", "1"},          {"BlurTool/BlockSize", "65"},
        {"BlurTool/BlockSize", "16px"},       {"BlurTool/SolidColor", "red"},
        {"BlurTool/SolidColor", "#80FF0000"}, {"BlurTool/SolidColor", "#12345"},
    };
    for (const Case& c : cases) {
        TKeyedSettings settings;
        settings.SetText(c.Key, c.Value);
        EXPECT_EQ(ReadRedactionDefaults(settings), TRedactionDefaults{}) << c.Key << "=" << c.Value;
    }
    // Unlike "Mosaic", a lower-case style name with surrounding spaces is accepted.
    TKeyedSettings blur;
    blur.SetText("BlurTool/Style", " blur ");
    EXPECT_EQ(ReadRedactionDefaults(blur).Style, TRedactStyle::rsBlur);
}
