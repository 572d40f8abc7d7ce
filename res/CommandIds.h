#pragma once

#include <cstdint>

namespace zentak::res {

// A command number as the toolbar, the menu, the accelerators and the
// property pages send it. The numbers are fixed: the command prompts of the
// string table carry the same numbers.
enum class CommandId : std::uint16_t {};

constexpr std::uint16_t ToNumber(CommandId id) { return static_cast<std::uint16_t>(id); }

// The separator of a toolbar or a menu carries no command.
inline constexpr CommandId ID_SEPARATOR { 0 };

inline constexpr CommandId ID_SEND_TO_CLIPBOARD { 32771 };
inline constexpr CommandId ID_CAPTURE_WINDOW { 32773 };
inline constexpr CommandId ID_CAPTURE_RECT { 32774 };
inline constexpr CommandId ID_DELETE_FILE { 32775 };
inline constexpr CommandId ID_SEND_TO_PAINT { 32788 };
inline constexpr CommandId ID_AREA_WINDOW { 32793 };
inline constexpr CommandId ID_AREA_CLIENT { 32794 };
inline constexpr CommandId ID_BACK_COLOR { 32795 };
inline constexpr CommandId ID_ALWAYS_ON_TOP { 32796 };
inline constexpr CommandId ID_CAPTURE_TIMER { 32797 };

inline constexpr CommandId ID_FILE_NEW { 57600 };
inline constexpr CommandId ID_FILE_OPEN { 57601 };
inline constexpr CommandId ID_FILE_SAVE { 57603 };
inline constexpr CommandId ID_FILE_SAVE_AS { 57604 };
inline constexpr CommandId ID_FILE_PRINT_SETUP { 57606 };
inline constexpr CommandId ID_FILE_PRINT { 57607 };
inline constexpr CommandId ID_FILE_PRINT_DIRECT { 57608 };
inline constexpr CommandId ID_FILE_PRINT_PREVIEW { 57609 };
inline constexpr CommandId ID_APP_ABOUT { 57664 };
inline constexpr CommandId ID_CONTEXT_HELP { 57669 };
inline constexpr CommandId ID_HELP { 57670 };

} // namespace zentak::res
