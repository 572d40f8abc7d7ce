#pragma once

#include <cstdint>
#include <optional>

#include "res/CommandIds.h"

namespace zentak::res {

// An image in XPM form: the header "width height colours 1", the colour
// lines, then one string per row. Qt reads it as it is (QPixmap(const char*
// const[])); the cursor accessors below decode it for the X11 layer.
using XpmData = const char* const*;

inline constexpr int kButtonImageSize = 32;

// The 32 x 32 sixteen-colour button image of a toolbar command; none for a
// command that no toolbar shows.
XpmData ButtonImage(CommandId command);

// The program's icon (resource 128), 32 x 32, sixteen colours.
XpmData MainIcon();

inline constexpr std::uint16_t IDC_RECT_CURSOR = 146;
inline constexpr std::uint16_t IDC_WINDOW_CURSOR = 147;

enum class CursorPixel { Transparent, Black, White, Invert };

// A cursor: a 32 x 32 image whose pixels are transparent, black, white or
// "invert the screen", and its hot spot.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    XpmData xpm = nullptr;

    CursorPixel pixel(int x, int y) const;
};

// Cursor 146 (rectangle capture: a cross-hair with its hot spot at (10, 10)
// and a pair of scissors) or 147 (window picking, hot spot (15, 15)).
std::optional<CursorImage> LoadCursorImage(std::uint16_t id);

} // namespace zentak::res
