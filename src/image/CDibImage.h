#pragma once

#include <cstdint>
#include <optional>

#include "image/BitmapInfoHeader.h"
#include "image/BitmapKind.h"
#include "image/DeviceBitmap.h"
#include "image/MemoryBlock.h"
#include "image/Rect.h"

namespace zentak::image {

class CFile;
class DrawingTarget;

// The captured picture as a packed DIB: one movable block holding, back to
// back, a 40-byte BITMAPINFOHEADER (BI_RGB, positive height), the full colour
// table for 1, 4 and 8 bits and the rows bottom row first, each filled out to
// whole 32-bit words: exactly the bytes of a BMP file after its file header
// and of the clipboard's DIB format. The record owns the block and keeps the
// captured picture's width, height and depth; copies at other depths made for
// saving are separate blocks that belong to whoever asked for them.
//
// Every operation reports failure by its result (false, 0 or an empty block);
// only writing a file raises, with the file's own exception.
class CDibImage {
public:
    CDibImage() = default;

    // Releases the picture's block, if there is one.
    void FreeDib();

    // Queries over the bytes of a locked block, starting at its header.
    static std::uint16_t ColorCount(const std::uint8_t* header);
    static std::uint16_t ColorTableBytes(const std::uint8_t* header);
    static std::uint8_t* PixelData(std::uint8_t* header);
    static const std::uint8_t* PixelData(const std::uint8_t* header);

    // Locks `block` and gives the addresses of its header, colour table and
    // rows; false (nothing set, nothing locked) when it cannot be locked. The
    // caller unlocks the block when done.
    static bool LockParts(
        const MemoryBlock& block, std::uint8_t*& header, std::uint8_t*& colorTable, std::uint8_t*& pixels);

    // Copies the block's header, completed: a biSizeImage of 0 becomes
    // stride x height and a biClrUsed of 0 the colour count. The block is not
    // changed. False for no block (or one too short for a header).
    static bool ReadHeader(const MemoryBlock& block, BitmapInfoHeader& header);

    // A zero-filled copy of every byte of `block` (its whole size), or none.
    static MemoryBlock CloneBlock(const MemoryBlock& block);

    // Makes the record's block from the captured device bitmap, at the
    // screen's own depth, and puts the screen's palette snapshot into
    // `palette` (which stays as it was when no snapshot can be made). Sets
    // the three numbers in every case; false when no block was made.
    bool LoadFromBitmap(const DeviceBitmap& bitmap, ScreenPalette& palette);

    // The snapshot of the screen's colour map: its own entries on a screen
    // with a colour map of at most 256 entries, the default palette on any
    // other; none when there is no memory for it.
    static std::optional<ScreenPalette> MakeScreenPalette(const DeviceBitmap& bitmap);

    // A copy of the picture at `depth` bits (0: the device bitmap's own
    // depth). Up to 8 bits (0 included) it is read again from the device
    // bitmap with the document's palette; from 9 bits on it is converted from
    // `block`. Takes over `block` and frees it; none on failure.
    static MemoryBlock ConvertDepth(
        MemoryBlock block, std::uint16_t depth, const DeviceBitmap& bitmap, const ScreenPalette& palette);

    // The device bitmap as a new block at 1, 4 or 8 bits, with its colours
    // reduced to a table of 2, 16 or 256 entries (the palette's own colours
    // when it is a real snapshot), or at its own depth for 0; none on failure.
    static MemoryBlock ReadBitmapBits(
        const DeviceBitmap& bitmap, std::uint16_t depth, const ScreenPalette* palette);

    // `source` converted to a new 16-, 24- or 32-bit block; `source` is left
    // as it was, unlocked. None for any other depth or on failure.
    static MemoryBlock ConvertDirect(const MemoryBlock& source, std::uint16_t depth);

    // A zero-filled 16-, 24- or 32-bit block with its header set; none for
    // other depths, for sizes beyond 32 bits, or when there is no memory.
    static MemoryBlock AllocDirect(std::int32_t width, std::int32_t height, std::uint16_t depth);

    // Writes the picture to `file` as a BMP file at the depth of `kind`:
    // 14 bytes of file header, then the packed DIB. False when there is
    // nothing to write or no copy at that depth could be made; a failed write
    // raises the file's exception, after every lock and copy is released.
    bool SaveBmp(
        CFile& file, const DeviceBitmap& bitmap, const ScreenPalette& palette, BitmapKind kind) const;

    // The depth a bitmap kind writes: 1, 4, 8, 16 or 24; 0 (the picture's
    // own depth, read again from the device bitmap) for any other kind.
    static std::uint16_t DepthForKind(BitmapKind kind);

    // Paints the picture's `source` rectangle into `destination` on
    // `target`, one to one when both have the same size, stretched
    // otherwise, with `palette` (when it holds colours) in use meanwhile.
    // Returns the target's count of rows painted; 0 when there is no block.
    std::int32_t Draw(DrawingTarget& target, const Rect& destination, const Rect& source,
        const ScreenPalette* palette) const;

    MemoryBlock m_hBlock;
    std::uint16_t m_nBitCount = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
};

} // namespace zentak::image
