/*
 * Holds the program's numbered texts and cuts them into the pieces callers need. Each lookup goes
 * through one linear search of a constant table, and a missing number gives an empty text instead
 * of an error. Tool tips and document fields are views into that table, split at line breaks,
 * while file error reports are built as new strings because the path is inserted.
 */
#include "res/Strings.h"

#include <array>
#include <utility>

namespace zentak::res {
namespace {

    struct StringEntry {
        std::uint16_t id;
        std::string_view text;
    };

    constexpr std::array kStringTable {
        StringEntry { 106, "Zentakのﾊﾞｰｼﾞｮﾝ情報" },
        StringEntry { 128, "Zentak\n無題\n\n白黒 ﾋﾞｯﾄﾏｯﾌﾟ\n.bmp\nZentak.Document\nZentak Document" },
        StringEntry { 32771, "作業中のﾌｧｲﾙをクリップボードへ\nクリップボード" },
        StringEntry { 32773, "ウィンドウをキャプチャ\nｳｨﾝﾄﾞｳｷｬﾌﾟﾁｬ" },
        StringEntry { 32774, "矩形をキャプチャ\n矩形ｷｬﾌﾟﾁｬ" },
        StringEntry { 32775, "編集中のﾌｧｲﾙを削除\n削除" },
        StringEntry { 32788, "作業中のﾌｧｲﾙをペイントへ\nペイント" },
        StringEntry { 32797, "タイマーでキャプチャ\nﾀｲﾏｰｷｬﾌﾟﾁｬ" },
        StringEntry { 57344, "Zentak" },
        StringEntry { 57604, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存" },
        StringEntry { 57607, "作業中のﾌｧｲﾙを印刷\n印刷" },
        StringEntry { 57609, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ" },
        StringEntry { 57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報" },
        StringEntry { 57672, "%-30s%lu MB" },
        StringEntry { 57673, "%-35s%lu MB (ﾄﾞﾗｲﾌﾞ %c:)" },
        StringEntry { 57674, "空きﾃﾞｨｽｸ容量: 不明 (ﾄﾞﾗｲﾌﾞ %c:)" },
        StringEntry { 61696, "無効なﾌｧｲﾙ名です。" },
        StringEntry { 61698, "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。" },
        StringEntry { 61856, "ｴﾗｰはありません。" },
        StringEntry { 61857, "%1 へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。" },
        StringEntry { 61858, "%1 が見つかりません。" },
        StringEntry { 61859, "%1 は無効なﾊﾟｽです。" },
        StringEntry { 61860, "開いているﾌｧｲﾙが多すぎるため %1 を開けませんでした。" },
        StringEntry { 61861, "%1 へのｱｸｾｽは拒否されました。" },
        StringEntry { 61862, "%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられています。" },
        StringEntry { 61863, "ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ %1 は削除できません。" },
        // The trailing space belongs to the text.
        StringEntry { 61864, "%1 を作成できません。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。 " },
        StringEntry { 61865, "%1 のｼｰｸに失敗しました" },
        StringEntry { 61866, "%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。" },
        StringEntry { 61867, "%1 へのｱｸｾｽ中に共有違反が発生しました。" },
        StringEntry { 61868, "%1 へのｱｸｾｽ中にﾛｯｷﾝｸﾞ違反が発生しました。" },
        StringEntry { 61869, "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。" },
        StringEntry { 61870, "%1 のﾌｧｲﾙの終わりです。" },
    };

} // namespace

// The returned view points at a string literal, so it stays valid for the whole run. The table
// need not be sorted, but if a number appeared twice the first entry would win.
std::string_view LoadString(StringId id)
{
    for (const StringEntry& entry : kStringTable)
        if (entry.id == static_cast<std::uint16_t>(id))
            return entry.text;
    return {};
}

// ID_FILE_PRINT, for example, yields "印刷". A command without a prompt, or whose prompt has no line
// break, has an empty tip.
std::string_view ToolTipOf(CommandId id)
{
    const std::string_view prompt = LoadString(PromptOf(id));
    const std::size_t lineBreak = prompt.find('\n');
    return lineBreak == std::string_view::npos ? std::string_view {} : prompt.substr(lineBreak + 1);
}

std::string FileErrorText(FileErrorCause cause, std::string_view path)
{
    // The enum order and the table numbers must stay in step: DiskFull is 13, and 61856 + 13 =
    // 61869 is the full-disk text.
    const int number = static_cast<int>(IDS_FILE_ERROR_NONE) + static_cast<int>(cause);
    std::string text(LoadString(StringId { static_cast<std::uint16_t>(number) }));
    // Only the first %1 is replaced, so a path that itself contains "%1" is inserted unchanged. A
    // text without the mark is returned as it stands.
    if (const std::size_t placeholder = text.find("%1"); placeholder != std::string::npos)
        text.replace(placeholder, 2, path);
    return text;
}

// Drops one field per step, then cuts at the next line break: index 4 gives ".bmp". Index 2 is an
// empty field, so an empty result does not by itself mean that the index was past the end.
std::string_view DocumentStringField(int index)
{
    std::string_view rest = LoadString(IDR_MAINFRAME);
    for (int i = 0; i < index; ++i) {
        const std::size_t lineBreak = rest.find('\n');
        if (lineBreak == std::string_view::npos)
            return {};
        rest.remove_prefix(lineBreak + 1);
    }
    return rest.substr(0, rest.find('\n'));
}

} // namespace zentak::res
