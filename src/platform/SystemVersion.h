#pragma once

#include <cstdint>
#include <optional>

namespace zentak::platform {

// Platform identifiers as the version query reports them.
enum class SystemPlatform : std::uint32_t {
    Win32s = 0,
    Win32Windows = 1,
    Win32Nt = 2,
    Posix = 0x100, // any system that answers uname
};

struct SystemVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    SystemPlatform platform = SystemPlatform::Posix;
};

// The system's version query.
class SystemVersionQuery {
public:
    virtual ~SystemVersionQuery() = default;
    // The running system's version; none when the system does not say.
    virtual std::optional<SystemVersion> query() = 0;
};

} // namespace zentak::platform
