#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "res/CommandIds.h"

namespace zentak::res {

inline constexpr std::uint16_t IDR_MAINFRAME_MENU = 128;

// Check state of a menu item, as the menu stores it.
inline constexpr std::uint32_t MF_UNCHECKED = 0;
inline constexpr std::uint32_t MF_CHECKED = 8;

struct MenuItem {
    CommandId command = ID_SEPARATOR; // ID_SEPARATOR for a separator line
    std::string_view text; // '&' marks the mnemonic
    std::uint32_t checkState = MF_UNCHECKED;

    bool isSeparator() const { return command == ID_SEPARATOR; }
};

struct PopupMenu {
    std::string_view title;
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    std::vector<PopupMenu> popups;
};

// A fresh copy of menu `id`, which the caller may change and drop; none for
// an unknown id.
std::optional<MenuTemplate> LoadMenu(std::uint16_t id);

} // namespace zentak::res
