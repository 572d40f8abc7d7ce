#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "res/CommandIds.h"

namespace zentak::res {

inline constexpr std::uint16_t IDR_CAPTURE_TOOLBAR = 129;
inline constexpr std::uint16_t IDR_PICTURE_TOOLBAR = 130;

// A toolbar button set: its buttons from left to right, ID_SEPARATOR for a
// gap. Each command's image is ButtonImage(command), its tool tip
// ToolTipOf(command).
struct ToolBarTemplate {
    std::uint16_t id = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<CommandId> buttons;
};

std::optional<ToolBarTemplate> LoadToolBar(std::uint16_t id);

} // namespace zentak::res
