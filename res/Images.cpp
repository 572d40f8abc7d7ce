/*
 * Compiles the XPM pictures into the program and finds them by command or cursor number. Button
 * and icon lookups hand out pointers to the included arrays, so nothing is allocated or freed.
 * Cursors are wrapped with their size and hot spot, and their pixels are decoded from the XPM text
 * on request.
 */
#include "res/Images.h"

#include <cstdio>

namespace zentak::res {
namespace images {
#include "res/images/about.xpm"
#include "res/images/capture_rect.xpm"
#include "res/images/capture_timer.xpm"
#include "res/images/capture_window.xpm"
#include "res/images/clipboard.xpm"
#include "res/images/delete_file.xpm"
#include "res/images/main_icon.xpm"
#include "res/images/paint.xpm"
#include "res/images/print.xpm"
#include "res/images/print_preview.xpm"
#include "res/images/rect_cursor.xpm"
#include "res/images/save_as.xpm"
#include "res/images/window_cursor.xpm"
} // namespace images

namespace {

    // The count is the third number of the header; a header with fewer than four readable numbers
    // counts as having no colour lines.
    int ColourLineCount(XpmData xpm)
    {
        int width = 0, height = 0, colours = 0, charsPerPixel = 0;
        if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4)
            return 0;
        return colours;
    }

} // namespace

// Callers must be ready for null, which also comes back for ID_SEPARATOR and for commands such as
// ID_FILE_SAVE.
XpmData ButtonImage(CommandId command)
{
    switch (ToNumber(command)) {
    case ToNumber(ID_CAPTURE_RECT):
        return images::capture_rect_xpm;
    case ToNumber(ID_CAPTURE_WINDOW):
        return images::capture_window_xpm;
    case ToNumber(ID_CAPTURE_TIMER):
        return images::capture_timer_xpm;
    case ToNumber(ID_APP_ABOUT):
        return images::about_xpm;
    case ToNumber(ID_FILE_SAVE_AS):
        return images::save_as_xpm;
    case ToNumber(ID_SEND_TO_CLIPBOARD):
        return images::clipboard_xpm;
    case ToNumber(ID_SEND_TO_PAINT):
        return images::paint_xpm;
    case ToNumber(ID_FILE_PRINT):
        return images::print_xpm;
    case ToNumber(ID_FILE_PRINT_PREVIEW):
        return images::print_preview_xpm;
    case ToNumber(ID_DELETE_FILE):
        return images::delete_file_xpm;
    default:
        return nullptr;
    }
}

XpmData MainIcon() { return images::main_icon_xpm; }

// Row y follows the header string and the colour lines: with 3 colours, row 0 is string 4. The
// character itself decides the result and the colour lines are only skipped, so a cursor redrawn
// with other characters needs this switch changed too. Points outside the image, or an image
// without data, read as transparent.
CursorPixel CursorImage::pixel(int x, int y) const
{
    if (!xpm || x < 0 || y < 0 || x >= width || y >= height)
        return CursorPixel::Transparent;
    // The drawing tool writes black as '0', white as 'f' and the inverting
    // pixels as '~'; everything else is transparent.
    switch (xpm[1 + ColourLineCount(xpm) + y][x]) {
    case '0':
        return CursorPixel::Black;
    case 'f':
        return CursorPixel::White;
    case '~':
        return CursorPixel::Invert;
    default:
        return CursorPixel::Transparent;
    }
}

std::optional<CursorImage> LoadCursorImage(std::uint16_t id)
{
    switch (id) {
    case IDC_RECT_CURSOR:
        return CursorImage { 32, 32, 10, 10, images::rect_cursor_xpm };
    case IDC_WINDOW_CURSOR:
        return CursorImage { 32, 32, 15, 15, images::window_cursor_xpm };
    default:
        return std::nullopt;
    }
}

} // namespace zentak::res
