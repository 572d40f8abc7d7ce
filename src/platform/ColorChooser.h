#pragma once

#include <cstdint>
#include <optional>

namespace zentak::platform {

// The desktop's standard colour chooser. Colours are 0x00BBGGRR.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // Opens the chooser modally with `initial` preselected; the colour the
    // user confirmed, or none when the chooser was cancelled.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
};

} // namespace zentak::platform
