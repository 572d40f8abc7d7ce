#include "res/Menus.h"

namespace zentak::res {

std::optional<MenuTemplate> LoadMenu(std::uint16_t id)
{
    if (id != IDR_MAINFRAME_MENU)
        return std::nullopt;
    // The settings popup of the toolbar and the view. The window-area item is
    // checked here; the popup's owner sets all check marks before showing it.
    PopupMenu popup { "_ﾎﾟｯﾌﾟｱｯﾌﾟ1_",
        {
            MenuItem { ID_ALWAYS_ON_TOP, "常に前面に表示(&F)", MF_UNCHECKED },
            MenuItem {},
            MenuItem { ID_AREA_WINDOW, "ｳｨﾝﾄﾞｳ領域(&W)", MF_CHECKED },
            MenuItem { ID_AREA_CLIENT, "ｸﾗｲｱﾝﾄ領域(&C)", MF_UNCHECKED },
            MenuItem {},
            MenuItem { ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)...", MF_UNCHECKED },
            MenuItem { ID_BACK_COLOR, "背景色の設定(&B)", MF_UNCHECKED },
        } };
    return MenuTemplate { { popup } };
}

} // namespace zentak::res
