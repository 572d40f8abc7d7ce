#pragma once

#include <cstdint>

namespace zentak::image {

// The file type chosen last in the Save As dialog, by its place in the list.
// The values are stored and exchanged, so they never change.
using BitmapKind = std::uint16_t;

constexpr BitmapKind kBitmapKindOwnDepth = 0;
constexpr BitmapKind kBitmapKindMonochrome = 1;
constexpr BitmapKind kBitmapKind16Colors = 2;
constexpr BitmapKind kBitmapKind256Colors = 3;
constexpr BitmapKind kBitmapKind16Bit = 4;
constexpr BitmapKind kBitmapKind24Bit = 5;
constexpr BitmapKind kBitmapKindAllFiles = 6;

} // namespace zentak::image
