#pragma once

#include <cstdint>
#include <string_view>

#include "res/CommandIds.h"

namespace zentak::res {

// A numbered entry of the string table. Command prompts carry the number of
// their command; the others have numbers of their own.
enum class StringId : std::uint16_t {};

inline constexpr StringId IDS_SHEET_CAPTION{106};
// The document string: seven fields separated by line breaks (title, default
// document name, new-document name, filter name, extension, type id, type name).
inline constexpr StringId IDR_MAINFRAME{128};
inline constexpr StringId IDS_APP_TITLE{57344};
inline constexpr StringId IDS_MEMORY_FORMAT{57672};
inline constexpr StringId IDS_DISK_FORMAT{57673};
inline constexpr StringId IDS_DISK_UNKNOWN{57674};

constexpr StringId PromptOf(CommandId id) { return StringId{ToNumber(id)}; }

// The text of a numbered entry, UTF-8; empty when the table has none.
std::string_view LoadString(StringId id);

// The tool tip of a command: the part of its prompt after the line break.
std::string_view ToolTipOf(CommandId id);

// Field `index` (from 0) of the document string.
std::string_view DocumentStringField(int index);

// Messages that the program shows by text rather than by number.
namespace text {
inline constexpr std::string_view kFailedToGetOsVersion = "Failed to get OS Version!";
inline constexpr std::string_view kUnsupportedVersion = "I can't run on Wiodows version 4.0 before.";
inline constexpr std::string_view kUnregistered
    = "System registry entries have been removed and the INI file (if any) was deleted.";
inline constexpr std::string_view kNotAllUnregistered
    = "Not all of the system registry entries (or INI file) were removed.";
inline constexpr std::string_view kFailedToCreateEmptyDocument = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。";
}  // namespace text

}  // namespace zentak::res
