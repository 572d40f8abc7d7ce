/*
 * Turns the rows of a captured bitmap into DIB rows or into 0x00RRGGBB pixels. For checks the
 * bitmap's format and sizes once, builds the lookup tables and picks the row loops, so that
 * ReadDibRow and ReadRgbRow need no checks or format choices for each pixel. Palette bitmaps go
 * through IndexAt and a colour table, direct-colour ones through the chosen function pointers. The
 * reader holds a pointer to the bitmap rather than a copy, so the bitmap must outlive it and keep
 * its layout. Row numbers and output sizes are not checked and are the caller's duty.
 */
#include "image/DevicePixelReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "image/ChannelScaling.h"
#include "image/PixelWords.h"

namespace zentak::image {
namespace {

    // The row loops below read and write memory words as little-endian pixels,
    // as DIB rows and least-significant-first screens store them.
    static_assert(std::endian::native == std::endian::little, "pixel rows are read as little-endian words");

    using Channels = DevicePixelReader::Channels;

    // Tells whether the set bits of a mask form one unbroken run, which a channel needs to be read
    // with a single shift and mask.
    bool IsContiguous(std::uint32_t mask)
    {
        // countr_zero gives 32 for zero, and shifting a 32-bit value by 32 is undefined.
        if (mask == 0)
            return false;
        const std::uint32_t shifted = mask >> std::countr_zero(mask);
        // A run of ones plus one shares no bit with the run: 0xf800 shifts down to 0x1f, and 0x1f
        // & 0x20 is 0. With a gap, 0x5 & 0x6 leaves 4. A full 32-bit mask wraps to 0 and passes as
        // well.
        return (shifted & (shifted + 1)) == 0;
    }

    // Rescales 0..from to 0..to, rounded to nearest by adding half the divisor: 16 of 31 becomes
    // (4080 + 15) / 31 = 132 of 255. `from` must not be zero; with at most 16 bits in `value` and
    // 8 in `to`, the product fits 32 bits.
    std::uint32_t RoundScale(std::uint32_t value, std::uint32_t from, std::uint32_t to)
    {
        return (value * to + from / 2) / from;
    }

    // Expects a mask that is contiguous and not zero, as DibBitCountFor has established before For
    // calls this. The tables hold one entry for every value that valueMask lets through, so a
    // masked pixel value can index them without a bounds check.
    DevicePixelReader::Channel MakeChannel(std::uint32_t mask)
    {
        DevicePixelReader::Channel channel;
        std::uint32_t shift = static_cast<std::uint32_t>(std::countr_zero(mask));
        std::uint32_t bits = static_cast<std::uint32_t>(std::popcount(mask));
        // Channels wider than 16 bits keep their top 16 bits: still far finer
        // than the 8 bits a DIB holds, and the tables stay small.
        if (bits > 16) {
            // Moving the shift up drops the low bits: a 20-bit channel at shift 0 is read from
            // shift 4 as 16 bits.
            shift += bits - 16;
            bits = 16;
        }
        channel.shift = shift;
        channel.valueMask = (1u << bits) - 1;
        const std::uint32_t max = channel.valueMask;
        channel.to8.resize(max + 1);
        channel.to5.resize(max + 1);
        for (std::uint32_t v = 0; v <= max; ++v) {
            channel.to8[v] = static_cast<std::uint8_t>(RoundScale(v, max, 255));
            channel.to5[v] = static_cast<std::uint8_t>(RoundScale(v, max, 31));
        }
        return channel;
    }

    // One pixel unit of `Bytes` bytes in the screen's byte order.
    template <int Bytes, bool MsbFirst> inline std::uint32_t LoadUnit(const std::uint8_t* p)
    {
        // Three-byte pixels are put together byte by byte, because a four-byte load would run past
        // the end of the row at its last pixel.
        if constexpr (Bytes == 2)
            return MsbFirst ? (std::uint32_t { p[0] } << 8) | p[1] : Load16(p);
        else if constexpr (Bytes == 3)
            return MsbFirst ? (std::uint32_t { p[0] } << 16) | (std::uint32_t { p[1] } << 8) | p[2]
                            : (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
        else
            return MsbFirst ? __builtin_bswap32(Load32(p)) : Load32(p);
    }

    // Any masks, any byte order: each channel through its tables.
    template <int Bytes, bool MsbFirst, int OutBits>
    void AnyDirectDibRow(const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width,
        const Channels& channels)
    {
        const auto& [r, g, b] = channels;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t p = LoadUnit<Bytes, MsbFirst>(row + Bytes * x);
            const std::uint32_t rv = (p >> r.shift) & r.valueMask;
            const std::uint32_t gv = (p >> g.shift) & g.valueMask;
            const std::uint32_t bv = (p >> b.shift) & b.valueMask;
            if constexpr (OutBits == 16) {
                // A 16-bit DIB pixel here is 5-5-5 with the top bit clear, whatever the screen's
                // own split, hence the five-bit tables.
                Store16(out + 2 * x,
                    static_cast<std::uint16_t>((r.to5[rv] << 10) | (g.to5[gv] << 5) | b.to5[bv]));
            } else if constexpr (OutBits == 24) {
                out[3 * x] = b.to8[bv];
                out[3 * x + 1] = g.to8[gv];
                out[3 * x + 2] = r.to8[rv];
            } else {
                Store32(out + 4 * x,
                    (std::uint32_t { r.to8[rv] } << 16) | (std::uint32_t { g.to8[gv] } << 8) | b.to8[bv]);
            }
        }
    }

    template <int Bytes, bool MsbFirst>
    void AnyDirectRgbRow(const std::uint8_t* __restrict row, std::uint32_t* __restrict out,
        std::int32_t width, const Channels& channels)
    {
        const auto& [r, g, b] = channels;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t p = LoadUnit<Bytes, MsbFirst>(row + Bytes * x);
            out[x] = (std::uint32_t { r.to8[(p >> r.shift) & r.valueMask] } << 16)
                | (std::uint32_t { g.to8[(p >> g.shift) & g.valueMask] } << 8)
                | b.to8[(p >> b.shift) & b.valueMask];
        }
    }

    // The common formats by arithmetic alone, so that the loops vectorise.

    void Rgb555DibRow(
        const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width, const Channels&)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store16(out + 2 * x, static_cast<std::uint16_t>(Load16(row + 2 * x) & 0x7fff));
    }

    void Rgb565DibRow(
        const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width, const Channels&)
    {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t p = Load16(row + 2 * x);
            // Six bits of green are rounded to five, the same result as RoundScale(g, 63, 31): 32
            // gives (992 + 31) / 63 = 16. Red needs only to move down one bit, and blue stays
            // where it is.
            const std::uint32_t green5 = (((p >> 5) & 0x3f) * 31 + 31) / 63;
            Store16(
                out + 2 * x, static_cast<std::uint16_t>(((p >> 1) & 0x7c00) | (green5 << 5) | (p & 0x1f)));
        }
    }

    void Bgr24DibRow(
        const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width, const Channels&)
    {
        // With these masks and the least significant byte first, memory already holds blue, green,
        // red, which is the DIB's order.
        std::memcpy(out, row, static_cast<std::size_t>(width) * 3);
    }

    template <bool MsbFirst>
    void Xrgb32DibRow(
        const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width, const Channels&)
    {
        // The top byte belongs to no channel and may hold anything, so it is cleared.
        for (std::int32_t x = 0; x < width; ++x)
            Store32(out + 4 * x, LoadUnit<4, MsbFirst>(row + 4 * x) & 0x00ffffff);
    }

    template <bool MsbFirst>
    void Xrgb32RgbRow(const std::uint8_t* __restrict row, std::uint32_t* __restrict out, std::int32_t width,
        const Channels&)
    {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = LoadUnit<4, MsbFirst>(row + 4 * x) & 0x00ffffff;
    }

    // Depth 30: 10 bits a channel, each rounded to 8.
    inline std::uint32_t Rgb30ToXrgb(std::uint32_t p)
    {
        return (Round10To8Bits((p >> 20) & 0x3ff) << 16) | (Round10To8Bits((p >> 10) & 0x3ff) << 8)
            | Round10To8Bits(p & 0x3ff);
    }

    void Rgb30DibRow(
        const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::int32_t width, const Channels&)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store32(out + 4 * x, Rgb30ToXrgb(Load32(row + 4 * x)));
    }

    void Rgb30RgbRow(const std::uint8_t* __restrict row, std::uint32_t* __restrict out, std::int32_t width,
        const Channels&)
    {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = Rgb30ToXrgb(Load32(row + 4 * x));
    }

    template <int Bytes, bool MsbFirst>
    DevicePixelReader::DibRowReader AnyDirectDibReader(std::uint16_t outBits)
    {
        switch (outBits) {
        case 16:
            return AnyDirectDibRow<Bytes, MsbFirst, 16>;
        case 24:
            return AnyDirectDibRow<Bytes, MsbFirst, 24>;
        default:
            return AnyDirectDibRow<Bytes, MsbFirst, 32>;
        }
    }

    // Sets both row loops for any masks. The DIB keeps the screen's pixel size, so input and
    // output widths always pair up as 2 bytes with 16 bits, 3 with 24 and 4 with 32; the default
    // case is 32, the only other size DibBitCountFor accepts.
    template <bool MsbFirst>
    void ChooseAnyDirect(std::uint16_t bitsPerPixel, DevicePixelReader::DibRowReader& dib,
        DevicePixelReader::RgbRowReader& rgb)
    {
        switch (bitsPerPixel) {
        case 16:
            dib = AnyDirectDibReader<2, MsbFirst>(16);
            rgb = AnyDirectRgbRow<2, MsbFirst>;
            break;
        case 24:
            dib = AnyDirectDibReader<3, MsbFirst>(24);
            rgb = AnyDirectRgbRow<3, MsbFirst>;
            break;
        default:
            dib = AnyDirectDibReader<4, MsbFirst>(32);
            rgb = AnyDirectRgbRow<4, MsbFirst>;
            break;
        }
    }

} // namespace

// Gives the bits per pixel of the DIB for this bitmap, or 0 when its format cannot be read.
// Palette depths round up to 1, 4 or 8, whatever the storage: depth 3 kept in whole bytes still
// gives 4.
std::uint16_t DevicePixelReader::DibBitCountFor(const DeviceBitmap& bitmap)
{
    if (bitmap.isPaletteBased()) {
        if (bitmap.depth < 1 || bitmap.depth > 8)
            return 0;
        if (bitmap.bitsPerPixel != 1 && bitmap.bitsPerPixel != 4 && bitmap.bitsPerPixel != 8)
            return 0;
        if (bitmap.bitsPerPixel < bitmap.depth)
            return 0;
        return bitmap.depth == 1 ? 1 : bitmap.depth <= 4 ? 4 : 8;
    }
    if (bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32)
        return 0;
    // Computed in 64 bits because a shift by 32 would be undefined in 32. The test below then
    // refuses a mask that reaches beyond the pixel, such as 0xff0000 on 16-bit pixels. A single
    // zero mask beside non-zero ones fails in IsContiguous.
    const std::uint64_t unitMask = (std::uint64_t { 1 } << bitmap.bitsPerPixel) - 1;
    const std::uint32_t masks[] = { bitmap.redMask, bitmap.greenMask, bitmap.blueMask };
    for (std::uint32_t mask : masks)
        if (!IsContiguous(mask) || (mask & ~unitMask) != 0)
            return 0;
    if ((bitmap.redMask & bitmap.greenMask) || (bitmap.redMask & bitmap.blueMask)
        || (bitmap.greenMask & bitmap.blueMask))
        return 0;
    return bitmap.bitsPerPixel;
}

// Returns nothing when the format is unsupported, a dimension is negative, or the buffer is too
// small for the stated layout. The row methods rely on these checks and do not repeat them.
std::optional<DevicePixelReader> DevicePixelReader::For(const DeviceBitmap& bitmap)
{
    const std::uint16_t dibBitCount = DibBitCountFor(bitmap);
    if (dibBitCount == 0 || bitmap.width < 0 || bitmap.height < 0)
        return std::nullopt;
    // Rounded up to whole bytes, so 3 pixels of 1 bit need 1 byte. The 64-bit arithmetic here and
    // below keeps large sizes from wrapping and passing the test.
    const std::uint64_t rowBytes
        = (std::uint64_t { static_cast<std::uint32_t>(bitmap.width) } * bitmap.bitsPerPixel + 7) / 8;
    if (rowBytes > bitmap.bytesPerLine)
        return std::nullopt;
    if (std::uint64_t { bitmap.bytesPerLine } * static_cast<std::uint32_t>(bitmap.height)
        > bitmap.pixels.size())
        return std::nullopt;

    DevicePixelReader reader;
    reader.m_bitmap = &bitmap;
    reader.m_dibBitCount = dibBitCount;
    if (bitmap.isPaletteBased()) {
        reader.m_indexed = true;
        // Keeps `depth` bits of a stored index: depth 6 in whole bytes gives 0x3f. As the depth is
        // at most 8, a masked index never exceeds 255, and colour map entries past 256 could not
        // be reached.
        reader.m_indexMask = (1u << bitmap.depth) - 1;
        const std::size_t n = std::min<std::size_t>(bitmap.colormap.size(), 256);
        for (std::size_t i = 0; i < n; ++i) {
            const PaletteColor& c = bitmap.colormap[i];
            reader.m_colormapRgb[i]
                = (std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue;
        }
        return reader;
    }

    reader.m_channels
        = { MakeChannel(bitmap.redMask), MakeChannel(bitmap.greenMask), MakeChannel(bitmap.blueMask) };
    const bool msbFirst = bitmap.byteOrder == ByteOrder::MsbFirst;
    // The table-driven loops go in first, so both pointers are set for every accepted format. The
    // choices below replace them only where a faster loop exists; for 5-5-5, 5-6-5 and 24 bits
    // that is the DIB loop alone, and ReadRgbRow stays with the tables.
    if (msbFirst)
        ChooseAnyDirect<true>(bitmap.bitsPerPixel, reader.m_dibRow, reader.m_rgbRow);
    else
        ChooseAnyDirect<false>(bitmap.bitsPerPixel, reader.m_dibRow, reader.m_rgbRow);

    const auto masks = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return bitmap.redMask == r && bitmap.greenMask == g && bitmap.blueMask == b;
    };
    if (bitmap.bitsPerPixel == 32 && masks(0xff0000, 0xff00, 0xff)) {
        reader.m_dibRow = msbFirst ? Xrgb32DibRow<true> : Xrgb32DibRow<false>;
        reader.m_rgbRow = msbFirst ? Xrgb32RgbRow<true> : Xrgb32RgbRow<false>;
        // Words can be used where they lie only if their bytes are in native order and the row
        // length is a whole number of 32-bit pixels.
        reader.m_rgbInPlace = !msbFirst && bitmap.bytesPerLine % 4 == 0;
    } else if (!msbFirst) {
        if (bitmap.bitsPerPixel == 16 && masks(0x7c00, 0x03e0, 0x001f))
            reader.m_dibRow = Rgb555DibRow;
        else if (bitmap.bitsPerPixel == 16 && masks(0xf800, 0x07e0, 0x001f))
            reader.m_dibRow = Rgb565DibRow;
        else if (bitmap.bitsPerPixel == 24 && masks(0xff0000, 0xff00, 0xff))
            reader.m_dibRow = Bgr24DibRow;
        else if (bitmap.bitsPerPixel == 32 && masks(0x3ff00000, 0xffc00, 0x3ff)) {
            reader.m_dibRow = Rgb30DibRow;
            reader.m_rgbRow = Rgb30RgbRow;
        }
    }
    return reader;
}

const std::uint8_t* DevicePixelReader::Row(std::int32_t y) const
{
    // Widened before multiplying, so that the offset of a late row in a big picture does not
    // overflow 32 bits. `y` must lie in 0..height - 1.
    return m_bitmap->pixels.data() + static_cast<std::size_t>(y) * m_bitmap->bytesPerLine;
}

// Null means the pixels need converting and the caller has to use ReadRgbRow. Otherwise rows are
// bytesPerLine / 4 pixels apart, which may be more than the width.
const std::uint32_t* DevicePixelReader::RgbRowsInPlace() const
{
    return m_rgbInPlace ? reinterpret_cast<const std::uint32_t*>(m_bitmap->pixels.data()) : nullptr;
}

// Extracts one stored index. For 1 and 4 bits per pixel the result is not yet cut to the depth, so
// callers apply m_indexMask themselves.
std::uint32_t DevicePixelReader::IndexAt(const std::uint8_t* row, std::int32_t x) const
{
    const bool lsbFirst = m_bitmap->bitOrder == ByteOrder::LsbFirst;
    switch (m_bitmap->bitsPerPixel) {
    case 1: {
        const std::uint32_t bit = static_cast<std::uint32_t>(x) & 7;
        // Pixel 10 is in byte 1 at position 2: shifted down by 2 when the lowest bit comes first,
        // by 5 when the highest does.
        return (row[x >> 3] >> (lsbFirst ? bit : 7 - bit)) & 1;
    }
    case 4: {
        const std::uint8_t byte = row[x >> 1];
        const bool second = (x & 1) != 0;
        // The high half holds the second pixel when the low bits come first, and the first pixel
        // when the high bits do; both cases make the two flags equal.
        return (second == lsbFirst) ? byte >> 4 : byte & 0x0f;
    }
    default:
        return row[x] & m_indexMask;
    }
}

// Needs `out` zeroed beforehand, since the packing loop ORs pixels into shared bytes.
void DevicePixelReader::ReadIndexedDibRow(const std::uint8_t* row, std::uint8_t* out) const
{
    const std::int32_t width = m_bitmap->width;
    const std::uint16_t bits = m_dibBitCount;
    const bool sameStorage = m_bitmap->bitsPerPixel == bits;
    // Whole-byte pixels have no order within the byte, so bitOrder does not matter for them.
    const bool msbFirstBits = bits == 8 || m_bitmap->bitOrder == ByteOrder::MsbFirst;
    if (sameStorage && msbFirstBits) {
        // Already the DIB's packing: copy, then clear the bits past the last pixel.
        const std::size_t bytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
        std::memcpy(out, row, bytes);
        const std::uint32_t usedBits = static_cast<std::uint32_t>(width) * bits % 8;
        // With 3 bits used, 0xff00 >> 3 is 0x1fe0, whose low byte 0xe0 keeps the three leftmost
        // bits. A width of 0 gives no used bits, so out[bytes - 1] is not touched.
        if (usedBits != 0)
            out[bytes - 1] &= static_cast<std::uint8_t>(0xff00 >> usedBits);
        // At depths 5 to 7 the spare high bits of each byte are not part of the index: at depth 6
        // a stored 0xc5 becomes 5.
        if (bits == 8 && m_indexMask != 0xff)
            for (std::size_t i = 0; i < bytes; ++i)
                out[i] &= static_cast<std::uint8_t>(m_indexMask);
        return;
    }
    // The DIB packs the leftmost pixel into the most significant bits.
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t index = IndexAt(row, x) & m_indexMask;
        switch (bits) {
        case 1:
            out[x >> 3] |= static_cast<std::uint8_t>(index << (7 - (x & 7)));
            break;
        case 4:
            out[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
            break;
        default:
            out[x] = static_cast<std::uint8_t>(index);
            break;
        }
    }
}

// Writes one row of `stride` bytes with zero padding. `y` counts from the top as in the bitmap, so
// a caller building a bottom-up DIB chooses `out` accordingly. `out` must not overlap the bitmap's
// pixels.
void DevicePixelReader::ReadDibRow(std::int32_t y, std::uint8_t* out, std::uint32_t stride) const
{
    if (m_indexed) {
        // Clears the padding and also gives ReadIndexedDibRow the zeroed bytes it ORs into, so it
        // has to come first.
        std::memset(out, 0, stride);
        ReadIndexedDibRow(Row(y), out);
        return;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(m_bitmap->width) * (m_dibBitCount / 8u);
    m_dibRow(Row(y), out, m_bitmap->width, m_channels);
    // `stride` must be at least pixelBytes, or this unsigned difference wraps to a huge length.
    std::memset(out + pixelBytes, 0, stride - pixelBytes);
}

void DevicePixelReader::ReadRgbRow(std::int32_t y, std::uint32_t* out) const
{
    const std::uint8_t* row = Row(y);
    if (!m_indexed) {
        m_rgbRow(row, out, m_bitmap->width, m_channels);
        return;
    }
    // The mask keeps the lookup within the 256 colours even when the storage is wider than the
    // depth.
    for (std::int32_t x = 0; x < m_bitmap->width; ++x)
        out[x] = m_colormapRgb[IndexAt(row, x) & m_indexMask];
}

} // namespace zentak::image
