/*
 * Holds the numeric ranges for TConfiguration and TFTP as tables of field pointers, and applies
 * them to a loaded record. LimitSettings clamps the top-level fields, then DstFTP, then each
 * DstFTPLast entry, and finally cuts over-long texts. It collects a dotted name for every field it
 * altered, so the caller can tell which values were not taken as read.
 */
#include "core/SettingRanges.h"

#include "core/ConfigLayout.h"

#include <algorithm>

namespace {

// clang-format off
#define KAPTO_RANGE(name, min, max) {#name, &TConfiguration::name, min, max}

// Integers that are stored as they were read are left out: ActivationTime is reserved.
constexpr TSettingRange<TConfiguration> kConfigurationRanges[] = {
    KAPTO_RANGE(AbsoluteIndex, 0, 13), // the fourteen options pages
    KAPTO_RANGE(EdgeEfffectTornEdge, 0, 50),
    KAPTO_RANGE(EdgeEfffectBorderSize, 0, 10),
    KAPTO_RANGE(AnnotationOffset, 0, 20),
    KAPTO_RANGE(AnnotationFontSize, 1, 512), // what the font dialog accepts
    KAPTO_RANGE(AnnotationBorderSize, 0, 10),
    KAPTO_RANGE(AnnotationMargins, 0, 10),
    KAPTO_RANGE(AnnotationOpacity, 0, 100),
    KAPTO_RANGE(WatermarkOffset, 0, 20),
    KAPTO_RANGE(WatermarkOpacity, 0, 100),
    KAPTO_RANGE(EditorWidth, 1, 32767), // the largest window X11 can make
    KAPTO_RANGE(EditorHeight, 1, 32767),
    KAPTO_RANGE(ArrowToolLineSize, 1, 20),
    KAPTO_RANGE(ArrowToolArrowSize, 0, 15),
    KAPTO_RANGE(ArrowToolOpacity, 0, 255),
    KAPTO_RANGE(ArrowToolStyle, 1, 2),
    KAPTO_RANGE(ShapeToolBorderSize, 0, 10),
    KAPTO_RANGE(ShapeToolRadius, 0, 20),
    KAPTO_RANGE(ShapeToolOpacity, 0, 255),
    KAPTO_RANGE(ShapeToolStyle, 1, 2),
    KAPTO_RANGE(SequenceToolBorderSize, 0, 10),
    KAPTO_RANGE(SequenceToolOpacity, 0, 255),
    KAPTO_RANGE(SequenceToolFontSize, 8, 40),
    KAPTO_RANGE(SequenceToolStyle, 1, 2),
    KAPTO_RANGE(TextToolBorderSize, 0, 10),
    KAPTO_RANGE(TextToolRadius, 0, 20), // as the shape's corner
    KAPTO_RANGE(TextToolOpacity, 0, 255),
    KAPTO_RANGE(TextToolFontSize, 1, 512),
    KAPTO_RANGE(TextToolPadding, 0, 10),
    KAPTO_RANGE(BlurToolRadius, kMinBlurRadius, kMaxBlurRadius),
};

#undef KAPTO_RANGE
// clang-format on

constexpr TSettingRange<TFTP> kFTPRanges[] = {
    {"Port", &TFTP::Port, 0, 65535},
    {"ProxyPort", &TFTP::ProxyPort, 0, 65535},
};

// Clamps each listed field through its member pointer and reports only fields whose value moved.
// For example, BlurToolRadius 20 becomes 15 and adds "BlurToolRadius"; with the prefix
// "DstFTPLast[3]." a Port of 70000 becomes 65535 and adds "DstFTPLast[3].Port". std::clamp needs
// Min ≤ Max, which every table entry keeps.
template <typename R>
void LimitNumbers(R& record, std::span<const TSettingRange<R>> ranges, const std::string& prefix,
                  std::vector<std::string>& changed) {
    for (const TSettingRange<R>& r : ranges) {
        // A reference, so the clamped value is written back into the record itself.
        std::int32_t& value = record.*r.Field;
        const std::int32_t limited = std::clamp(value, r.Min, r.Max);
        if (limited == value) continue;
        value = limited;
        changed.push_back(prefix + r.Name);
    }
}

} // namespace

std::span<const TSettingRange<TConfiguration>> ConfigurationRanges() {
    return kConfigurationRanges;
}

std::span<const TSettingRange<TFTP>> FTPRanges() {
    return kFTPRanges;
}

// A text of 40000 units keeps its first 32767. If unit 32767 is a high surrogate, it is dropped
// too, giving 32766 units, so the pair is never split.
QString LimitedSettingText(const QString& text) {
    if (text.size() <= kMaxSettingTextLength) return text;
    qsizetype length = kMaxSettingTextLength;
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

// The same FTP table serves DstFTP and every DstFTPLast element; only the name prefix differs.
std::vector<std::string> LimitSettings(TConfiguration& c) {
    std::vector<std::string> changed;
    LimitNumbers<TConfiguration>(c, ConfigurationRanges(), "", changed);
    LimitNumbers<TFTP>(c.DstFTP, FTPRanges(), "DstFTP.", changed);
    for (std::size_t i = 0; i < c.DstFTPLast.size(); ++i)
        LimitNumbers<TFTP>(c.DstFTPLast[i], FTPRanges(), "DstFTPLast[" + std::to_string(i) + "].",
                           changed);
    // Only texts over the limit are replaced, so every name reported here was really shortened.
    configlayout::ForEachText(c, [&changed](const std::string& name, QString& text) {
        if (text.size() <= kMaxSettingTextLength) return;
        text = LimitedSettingText(text);
        changed.push_back(name);
    });
    return changed;
}
