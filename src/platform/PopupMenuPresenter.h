#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace zentak::platform {

struct MenuEntry {
    std::uint16_t command = 0; // 0 for a separator
    std::string text; // '&' marks the mnemonic
    bool checked = false;
};

// Shows a popup menu and waits for the user.
class PopupMenuPresenter {
public:
    virtual ~PopupMenuPresenter() = default;
    // Shows `entries` with their top-left corner at `point` (moved as far as
    // needed to stay on the screen); the chosen command, or none.
    virtual std::optional<std::uint16_t> track(const std::vector<MenuEntry>& entries, Point point) = 0;
};

} // namespace zentak::platform
