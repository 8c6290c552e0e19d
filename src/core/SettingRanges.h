#pragma once
// The ranges the settings' controls offer, and the one place that holds a record read
// from config.dat to them: numbers outside their range are limited to it and texts are
// cut to kMaxSettingTextLength. The controls and the consumers use the same limits.

#include "core/UConfiguration.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <QString>

// Longest text any setting holds, in UTF-16 code units. Every text field of the options
// window is limited to it and the save cuts longer texts, so that a file with every
// text at this length stays far below the reader's size limit.
constexpr int kMaxSettingTextLength = 32767;

// Strength of a blurred area: the number of smoothing passes.
constexpr std::int32_t kMinBlurRadius = 1;
constexpr std::int32_t kMaxBlurRadius = 15;

template <typename R> struct TSettingRange {
    const char* Name;
    std::int32_t R::*Field;
    std::int32_t Min;
    std::int32_t Max;
};

// Every numeric setting that has a range (colours, the hotkey and the reserved
// ActivationTime take any value).
std::span<const TSettingRange<TConfiguration>> ConfigurationRanges();
std::span<const TSettingRange<TFTP>> FTPRanges();

// At most kMaxSettingTextLength code units of text, never ending inside a surrogate pair.
QString LimitedSettingText(const QString& text);

// Limits every number to its range and cuts every text; returns the names of the fields
// it changed ("BlurToolRadius", "DstFTPLast[3].Port"), in no particular order.
std::vector<std::string> LimitSettings(TConfiguration& config);
