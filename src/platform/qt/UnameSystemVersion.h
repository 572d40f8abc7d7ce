#pragma once

#include "platform/SystemVersion.h"

namespace zentak::platform::qt {

// The running kernel's version from uname(2): "6.1.0-18-amd64" is 6.1.
class UnameSystemVersion : public SystemVersionQuery {
public:
    std::optional<SystemVersion> query() override;
};

// The major and minor numbers at the start of a release string; 0 where
// the string has none.
SystemVersion ParseKernelRelease(const char* release);

} // namespace zentak::platform::qt
