/*
 * Copies the four settings between the store and a plain struct, all under one section; each value
 * falls back to its own default, so a partly filled store still loads.
 */
#include "app/CaptureSettings.h"

namespace zentak::app {
namespace {

    std::int32_t ReadOr(platform::SettingsStore& store, std::string_view name, std::int32_t fallback)
    {
        return store.readInt(kBaseSettingsSection, name).value_or(fallback);
    }

} // namespace

CaptureSettings LoadCaptureSettings(platform::SettingsStore& store)
{
    CaptureSettings settings;
    // The cast wraps instead of clamping: a stored 65539 loads as 3, and -1 as 65535.
    settings.time = static_cast<std::uint16_t>(ReadOr(store, "time", kDefaultTime));
    settings.window = ReadOr(store, "window", kDefaultWindow);
    settings.print = ReadOr(store, "print", kDefaultPrint);
    settings.foreground = ReadOr(store, "foreground", kDefaultForeground);
    return settings;
}

void SaveCaptureSettings(platform::SettingsStore& store, const CaptureSettings& settings)
{
    store.writeInt(kBaseSettingsSection, "time", settings.time);
    store.writeInt(kBaseSettingsSection, "window", settings.window);
    store.writeInt(kBaseSettingsSection, "print", settings.print);
    store.writeInt(kBaseSettingsSection, "foreground", settings.foreground);
}

} // namespace zentak::app
