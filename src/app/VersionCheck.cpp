/*
 * Tests for a missing version first, since the comparison reads through the optional; there,
 * major, minor and platform must all match for a refusal.
 */
#include "app/VersionCheck.h"

#include "res/Strings.h"

namespace zentak::app {

std::optional<std::string_view> VersionRefusal(const std::optional<platform::SystemVersion>& version)
{
    if (!version)
        return res::text::kFailedToGetOsVersion;
    if (version->major == 3 && version->minor == 51 && version->platform == platform::SystemPlatform::Win32Nt)
        return res::text::kUnsupportedVersion;
    return std::nullopt;
}

} // namespace zentak::app
