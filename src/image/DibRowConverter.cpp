#include "image/DibRowConverter.h"

#include <bit>
#include <cstring>

#include "image/ChannelScaling.h"

namespace zentak::image {
namespace {

    static_assert(std::endian::native == std::endian::little, "DIB pixels are read as little-endian words");

    inline std::uint16_t Load16(const std::uint8_t* p)
    {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }

    inline std::uint32_t Load32(const std::uint8_t* p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    inline void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
    inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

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

    void Row32To24(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x) {
            target[3 * x] = source[4 * x];
            target[3 * x + 1] = source[4 * x + 1];
            target[3 * x + 2] = source[4 * x + 2];
        }
    }

    void Row24To16(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store16(target + 2 * x, XrgbTo555(Load24(source + 3 * x)));
    }

    void Row24To32(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store32(target + 4 * x, Load24(source + 3 * x));
    }

    void Row16To24(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::int32_t width,
        const std::uint32_t*)
    {
        for (std::int32_t x = 0; x < width; ++x)
            Store24(target + 3 * x, Rgb555ToXrgb(Load16(source + 2 * x)));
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
        default:
            return IndexedRow<Bits, 4>;
        }
    }

    DibRowConverter::Kernel DirectKernel(std::uint16_t sourceBitCount, std::uint16_t targetBitCount)
    {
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
    if (colors > 0) {
        for (std::uint32_t i = 0; i < colors; ++i) {
            const PaletteColor c = source.tableColor(i);
            const std::uint32_t xrgb
                = (std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue;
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
