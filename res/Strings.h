#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "res/CommandIds.h"

namespace zentak::res {

// A numbered entry of the string table. Command prompts carry the number of
// their command; the others have numbers of their own.
enum class StringId : std::uint16_t {};

inline constexpr StringId IDS_SHEET_CAPTION { 106 };
// The document string: seven fields separated by line breaks (title, default
// document name, new-document name, filter name, extension, type id, type name).
inline constexpr StringId IDR_MAINFRAME { 128 };
inline constexpr StringId IDS_APP_TITLE { 57344 };
inline constexpr StringId IDS_MEMORY_FORMAT { 57672 };
inline constexpr StringId IDS_DISK_FORMAT { 57673 };
inline constexpr StringId IDS_DISK_UNKNOWN { 57674 };
// The save/load error report: its two default messages, and the texts of
// the fifteen causes of a file error, numbered from IDS_FILE_ERROR_NONE in
// the order of the causes, each with %1 where the file's path goes.
inline constexpr StringId IDS_INVALID_FILE_NAME { 61696 };
inline constexpr StringId IDS_FAILED_TO_SAVE_DOC { 61698 };
inline constexpr StringId IDS_FILE_ERROR_NONE { 61856 };
inline constexpr int kFileErrorTextCount = 15;

constexpr StringId PromptOf(CommandId id) { return StringId { ToNumber(id) }; }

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
    inline constexpr std::string_view kFailedToSaveImage = "画像情報の保存に失敗しました。";
    // Follows the application's name in the main window's caption while a
    // picture is held: seven spaces, then width, height and bit count.
    inline constexpr const char* kImageCaptionFormat = "       画像 %dX%d %dbits";

    inline constexpr std::string_view kHelpCaption = "Zentak ヘルプ";
    inline constexpr std::string_view kHelpClose = "閉じる(&C)";
    inline constexpr std::string_view kHelpText
        = "Zentak は画面の一部を画像として取り込みます。\n"
          "\n"
          "ツールバーのボタン:\n"
          "・矩形キャプチャ: "
          "左ボタンで一つの角を押し、ドラッグして反対の角で離すと、その範囲を取り込みます。\n"
          "・ウィンドウキャプチャ: "
          "ポインタの下のウィンドウが枠で示されます。左クリックでそのウィンドウを取り込みます。\n"
          "・タイマーキャプチャ: 設定した秒数が過ぎたとき、アクティブなウィンドウを取り込みます。\n"
          "・バージョン情報: プログラムの情報と設定を表示します。\n"
          "取り込みの途中で右クリックすると取り消します (ドラッグ中を除く)。\n"
          "\n"
          "ツールバーを右クリックするか Shift+F10 を押すと設定のメニューが開きます: 常に前面に表示、"
          "ウィンドウ領域またはクライアント領域の取り込み、プリンタの設定、背景色の設定。\n"
          "\n"
          "キー: Ctrl+S 保存、Ctrl+P 印刷、F1 このヘルプ。\n"
          "設定は終了時に ~/.config/Orvane/Zentak.ini に保存されます。";

    // The version line that the about command shows.
    inline constexpr std::string_view kAboutText = "Zentak バージョン 1.0.0";
} // namespace text

// The file error reports, by cause; %1 stands for the file's path.
enum class FileErrorCause {
    NoError,
    Generic,
    FileNotFound,
    BadPath,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFile,
    RemoveCurrentDir,
    DirectoryFull,
    BadSeek,
    HardIo,
    SharingViolation,
    LockViolation,
    DiskFull,
    EndOfFile
};

// The report for `cause` with `path` in place of %1.
std::string FileErrorText(FileErrorCause cause, std::string_view path);

} // namespace zentak::res
