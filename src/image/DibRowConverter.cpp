/*
 * Converts DIB rows between depths by picking one row function, the kernel, for a pair of source
 * and target formats and then running it on each row. Palette sources go through a lookup table
 * whose entries are already in the target format, while direct-colour sources use kernels written
 * for their pair and ignore the table. `Between` does all the choosing and checking, so the
 * kernels trust their width and formats and check nothing themselves. They write only pixel bytes,
 * and the caller supplies rows long enough for the width.
 */
#include "image/DibRowConverter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "image/ChannelScaling.h"
#include "image/PixelWords.h"

namespace zentak::image {
namespace {

    // The word shifts below take the first byte in memory as the least significant one; on a
    // big-endian machine they would mix up the channels.
    static_assert(std::endian::native == std::endian::little, "DIB pixels are read as little-endian words");

    inline std::uint32_t Load24(const std::uint8_t* p)
    {
        return (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
    }

    inline void Store24(std::uint8_t* p, std::uint32_t xrgb)
    {
        p[0] = static_cast<std::uint8_t>(xrgb);
        p[1] = static_cast<std::uint8_t>(xrgb >> 8);
        p[2] = static_cast<std::uint8_t>(xrgb >> 16);
    }

    // Equal depths need no colour work, so bits that carry no colour, such as the fourth byte of a
    // 32-bit pixel, are carried over too. The unnamed last parameter only makes the signature fit
    // `Kernel`.
    template <int BytesPerPixel>
    void CopyRow(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        std::memcpy(target, source, static_cast<std::size_t>(width) * BytesPerPixel);
    }

    void Row32To16(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store16(target + 2 * x, XrgbTo555(Load32(source + 4 * x)));
    }

    // Rows with 24-bit pixels go four pixels at a time as three 32-bit words,
    // which is much cheaper than byte by byte. Where colour arithmetic is
    // needed too, it runs over a small buffer of 0x00RRGGBB words, so that
    // it vectorises.
    constexpr std::int32_t kChunk = 1024;

    void Unpack24(const std::uint8_t* __restrict source, std::uint32_t* __restrict out, std::int32_t count)
    {
        std::int32_t x = 0;
        for (; x + 4 <= count; x += 4) {
            const std::uint8_t* s = source + 3 * x;
            // Twelve bytes hold four pixels, laid out as BGRB GRBG RBGR. The second pixel thus has
            // its blue in the top byte of w0 and its green and red in the low half of w1; the
            // third is split between w1 and w2 in the same way.
            const std::uint32_t w0 = Load32(s), w1 = Load32(s + 4), w2 = Load32(s + 8);
            out[x] = w0 & 0xffffff;
            out[x + 1] = (w0 >> 24) | ((w1 & 0xffff) << 8);
            out[x + 2] = (w1 >> 16) | ((w2 & 0xff) << 16);
            out[x + 3] = w2 >> 8;
        }
        // The last one to three pixels go byte by byte, because whole-word loads there would read
        // past the pixels of the row.
        for (; x < count; ++x)
            out[x] = Load24(source + 3 * x);
    }

    void Pack24(const std::uint32_t* __restrict xrgb, std::uint8_t* __restrict target, std::int32_t count)
    {
        std::int32_t x = 0;
        for (; x + 4 <= count; x += 4) {
            // The top bytes must be cleared first, or they would be merged into the neighbouring
            // pixel when the words are combined.
            const std::uint32_t p0 = xrgb[x] & 0xffffff, p1 = xrgb[x + 1] & 0xffffff;
            const std::uint32_t p2 = xrgb[x + 2] & 0xffffff, p3 = xrgb[x + 3] & 0xffffff;
            std::uint8_t* t = target + 3 * x;
            // With p0 = 0x112233 and p1 = 0x445566 the first word is 0x66112233, stored as 33 22
            // 11 66: all of the first pixel and the blue of the second. The next word starts with
            // the remaining 0x4455.
            Store32(t, p0 | (p1 << 24));
            Store32(t + 4, (p1 >> 8) | (p2 << 16));
            Store32(t + 8, (p2 >> 16) | (p3 << 8));
        }
        for (; x < count; ++x)
            Store24(target + 3 * x, xrgb[x]);
    }

    void Row32To24(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x) {
            // Both formats store blue, green, red in that order, so three bytes are copied and the
            // fourth is dropped.
            target[3 * x] = source[4 * x];
            target[3 * x + 1] = source[4 * x + 1];
            target[3 * x + 2] = source[4 * x + 2];
        }
    }

    void Row24To16(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        std::uint32_t buffer[kChunk];
        // The row is cut into pieces that fit the stack buffer: a width of 2500 runs as 1024, 1024
        // and 452 pixels. A width of 0 never enters the loop.
        for (std::int32_t x0 = 0; x0 < width; x0 += kChunk) {
            const std::int32_t n = std::min(kChunk, width - x0);
            Unpack24(source + 3 * static_cast<std::size_t>(x0), buffer, n);
            std::uint8_t* t = target + 2 * static_cast<std::size_t>(x0);
            for (std::int32_t i = 0; i < n; ++i)
                Store16(t + 2 * i, XrgbTo555(buffer[i]));
        }
    }

    void Row24To32(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        std::int32_t x = 0;
        // The same regrouping as in Unpack24, but written straight to the target, since no colour
        // arithmetic is needed and a buffer would only add a copy. The top byte of each target
        // pixel becomes zero.
        for (; x + 4 <= width; x += 4) {
            const std::uint8_t* s = source + 3 * static_cast<std::size_t>(x);
            const std::uint32_t w0 = Load32(s), w1 = Load32(s + 4), w2 = Load32(s + 8);
            std::uint8_t* t = target + 4 * static_cast<std::size_t>(x);
            Store32(t, w0 & 0xffffff);
            Store32(t + 4, (w0 >> 24) | ((w1 & 0xffff) << 8));
            Store32(t + 8, (w1 >> 16) | ((w2 & 0xff) << 16));
            Store32(t + 12, w2 >> 8);
        }
        for (; x < width; ++x)
            Store32(
                target + 4 * static_cast<std::size_t>(x), Load24(source + 3 * static_cast<std::size_t>(x)));
    }

    void Row16To24(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        std::uint32_t buffer[kChunk];
        for (std::int32_t x0 = 0; x0 < width; x0 += kChunk) {
            // The last piece is shorter, and Pack24 must get the same count, or it would write
            // stale buffer contents beyond the row's pixels.
            const std::int32_t n = std::min(kChunk, width - x0);
            const std::uint8_t* s = source + 2 * static_cast<std::size_t>(x0);
            for (std::int32_t i = 0; i < n; ++i)
                buffer[i] = Rgb555ToXrgb(Load16(s + 2 * i));
            Pack24(buffer, target + 3 * static_cast<std::size_t>(x0), n);
        }
    }

    void Row16To32(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store32(target + 4 * x, Rgb555ToXrgb(Load16(source + 2 * x)));
    }

    // The colour-table index of pixel x in a row of 1, 4 or 8 bits, leftmost
    // pixel in the most significant bits.
    template <int Bits> inline std::uint32_t IndexAt(const std::uint8_t* row, std::int32_t x)
    {
        // The depth is a template argument, so the choice is made at compile time and not per
        // pixel. For 1 bit, x = 13 is byte 1 shifted by 7 - 5 = 2; for 4 bits, x = 6 is the high
        // half of byte 3.
        if constexpr (Bits == 8)
            return row[x];
        else if constexpr (Bits == 4)
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0f;
        else
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }

    template <int Bits, int TargetBytes>
    void IndexedRow(
        const std::uint8_t* source, std::uint8_t* target, std::int32_t width, const std::uint32_t* lut)
    {
        for (std::int32_t x = 0; x < width; ++x) {
            // The entry is already a finished target pixel, so what remains is to store its low 2,
            // 3 or 4 bytes.
            const std::uint32_t pixel = lut[IndexAt<Bits>(source, x)];
            if constexpr (TargetBytes == 2)
                Store16(target + 2 * x, static_cast<std::uint16_t>(pixel));
            else if constexpr (TargetBytes == 3)
                Store24(target + 3 * x, pixel);
            else
                Store32(target + 4 * x, pixel);
        }
    }

    template <int Bits> DibRowConverter::Kernel IndexedKernel(std::uint16_t targetBitCount)
    {
        switch (targetBitCount) {
        case 16:
            return IndexedRow<Bits, 2>;
        case 24:
            return IndexedRow<Bits, 3>;
        // Stands for 32 bits, as `Between` has already refused targets other than 16, 24 and 32.
        default:
            return IndexedRow<Bits, 4>;
        }
    }

    DibRowConverter::Kernel DirectKernel(std::uint16_t sourceBitCount, std::uint16_t targetBitCount)
    {
        // Joins the two depths into one readable decimal key: 24 to 16 bits is 24 * 100 + 16 =
        // 2416. A pair without a kernel gives nullptr, which `Between` turns into no converter.
        const int pair = sourceBitCount * 100 + targetBitCount;
        switch (pair) {
        case 1616:
            return CopyRow<2>;
        case 1624:
            return Row16To24;
        case 1632:
            return Row16To32;
        case 2416:
            return Row24To16;
        case 2424:
            return CopyRow<3>;
        case 2432:
            return Row24To32;
        case 3216:
            return Row32To16;
        case 3224:
            return Row32To24;
        case 3232:
            return CopyRow<4>;
        default:
            return nullptr;
        }
    }

} // namespace

std::optional<DibRowConverter> DibRowConverter::Between(
    const PackedDibView& source, std::uint16_t targetBitCount)
{
    if (targetBitCount != 16 && targetBitCount != 24 && targetBitCount != 32)
        return std::nullopt;
    DibRowConverter converter;
    converter.m_width = source.width();
    const std::uint16_t colors = source.colorCount();
    // A colour table marks a palette picture. Its entries are copied into the converter, which
    // keeps no reference to `source` and so does not depend on the view afterwards.
    if (colors > 0) {
        for (std::uint32_t i = 0; i < colors; ++i) {
            const PaletteColor c = source.tableColor(i);
            const std::uint32_t xrgb
                = (std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue;
            // Reducing to 5-5-5 here costs at most one conversion per table entry instead of one
            // per pixel. The table must match the kernel chosen below, so both use the same
            // `targetBitCount`.
            converter.m_lut[i] = targetBitCount == 16 ? XrgbTo555(xrgb) : xrgb;
        }
        switch (source.bitCount()) {
        case 1:
            converter.m_kernel = IndexedKernel<1>(targetBitCount);
            break;
        case 4:
            converter.m_kernel = IndexedKernel<4>(targetBitCount);
            break;
        default:
            converter.m_kernel = IndexedKernel<8>(targetBitCount);
            break;
        }
        return converter;
    }
    converter.m_kernel = DirectKernel(source.bitCount(), targetBitCount);
    if (!converter.m_kernel)
        return std::nullopt;
    return converter;
}

} // namespace zentak::image
