/*
 * Turns the kernel release string from uname into a major and a minor number, or gives nothing
 * when uname fails.
 */
#include "platform/qt/UnameSystemVersion.h"

#include <cstdlib>
#include <sys/utsname.h>

namespace zentak::platform::qt {

SystemVersion ParseKernelRelease(const char* release)
{
    SystemVersion version;
    char* end = nullptr;
    version.major = static_cast<std::uint32_t>(std::strtoul(release, &end, 10));
    // For "6.1.0-18" the first parse stops at the dot and the second reads 1.
    if (end && *end == '.')
        version.minor = static_cast<std::uint32_t>(std::strtoul(end + 1, nullptr, 10));
    version.platform = SystemPlatform::Posix;
    return version;
}

std::optional<SystemVersion> UnameSystemVersion::query()
{
    utsname names {};
    if (uname(&names) != 0)
        return std::nullopt;
    return ParseKernelRelease(names.release);
}

} // namespace zentak::platform::qt
