/*
 * Builds the button set for a toolbar id afresh on each call, from lists fixed in the code; an
 * unknown id gives no value, which makes CMainToolBar::LoadToolBar return false before it touches
 * the control.
 */
#include "res/ToolBars.h"

#include "res/Images.h"

namespace zentak::res {

std::optional<ToolBarTemplate> LoadToolBar(std::uint16_t id)
{
    switch (id) {
    case IDR_CAPTURE_TOOLBAR:
        return ToolBarTemplate { id, kButtonImageSize, kButtonImageSize,
            { ID_CAPTURE_RECT, ID_CAPTURE_WINDOW, ID_CAPTURE_TIMER, ID_SEPARATOR, ID_APP_ABOUT } };
    case IDR_PICTURE_TOOLBAR:
        return ToolBarTemplate { id, kButtonImageSize, kButtonImageSize,
            { ID_FILE_SAVE_AS, ID_SEND_TO_CLIPBOARD, ID_SEND_TO_PAINT, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                ID_APP_ABOUT, ID_SEPARATOR, ID_DELETE_FILE } };
    default:
        return std::nullopt;
    }
}

} // namespace zentak::res
