#pragma once

#include <cstdint>
#include <string_view>

#include "platform/SettingsStore.h"

namespace zentak::app {

// The four settings that persist from one run to the next. Each field is
// named after its stored value. The three switches count only as 0 or not 0.
struct CaptureSettings {
    std::uint16_t time = 0; // seconds of the timer countdown
    std::int32_t window = 0; // not 0: whole window; 0: client area only
    std::int32_t print = 0; // not 0: actual size; 0: fitted to the paper
    std::int32_t foreground = 0; // not 0: main window always on top
};

inline constexpr std::string_view kBaseSettingsSection = "Base Settings";

inline constexpr std::uint16_t kDefaultTime = 3;
inline constexpr std::int32_t kDefaultWindow = 1;
inline constexpr std::int32_t kDefaultPrint = 1;
inline constexpr std::int32_t kDefaultForeground = 1;

// Reads time, window, print and foreground in that order; a value that is
// missing or unreadable takes its default. `time` keeps the low 16 bits.
CaptureSettings LoadCaptureSettings(platform::SettingsStore& store);

// Writes all four, in the same order, changed or not.
void SaveCaptureSettings(platform::SettingsStore& store, const CaptureSettings& settings);

} // namespace zentak::app
