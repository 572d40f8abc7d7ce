#pragma once

#include <optional>
#include <string_view>

#include "platform/SystemVersion.h"

namespace zentak::app {

// The message that refuses start-up on the reported system version, or none
// when the program may run. No answer from the system is refused; of the
// answers, exactly NT 3.51 is.
std::optional<std::string_view> VersionRefusal(const std::optional<platform::SystemVersion>& version);

} // namespace zentak::app
