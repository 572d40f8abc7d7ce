#include "image/DevicePixelReader.h"

#include <bit>
#include <cstring>

namespace zentak::image {
namespace {

    bool IsContiguous(std::uint32_t mask)
    {
        if (mask == 0)
            return false;
        const std::uint32_t shifted = mask >> std::countr_zero(mask);
        return (shifted & (shifted + 1)) == 0;
    }

    std::uint32_t RoundScale(std::uint32_t value, std::uint32_t from, std::uint32_t to)
    {
        return (value * to + from / 2) / from;
    }

    DevicePixelReader::Channel MakeChannel(std::uint32_t mask)
    {
        DevicePixelReader::Channel channel;
        std::uint32_t shift = static_cast<std::uint32_t>(std::countr_zero(mask));
        std::uint32_t bits = static_cast<std::uint32_t>(std::popcount(mask));
        // Channels wider than 16 bits keep their top 16 bits: still far finer
        // than the 8 bits a DIB holds, and the tables stay small.
        if (bits > 16) {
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

    std::uint16_t Load16(const std::uint8_t* p)
    {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }

    std::uint32_t Load32(const std::uint8_t* p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
    void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

} // namespace

// The fast row loops below treat memory words as little-endian pixels, as
// DIB rows and least-significant-first screens store them.
static_assert(std::endian::native == std::endian::little, "pixel rows are read as little-endian words");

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

std::optional<DevicePixelReader> DevicePixelReader::For(const DeviceBitmap& bitmap)
{
    const std::uint16_t dibBitCount = DibBitCountFor(bitmap);
    if (dibBitCount == 0 || bitmap.width < 0 || bitmap.height < 0)
        return std::nullopt;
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
        reader.m_layout = Layout::Indexed;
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
    reader.m_layout = Layout::AnyDirect;
    if (bitmap.byteOrder == ByteOrder::LsbFirst) {
        const auto masks = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
            return bitmap.redMask == r && bitmap.greenMask == g && bitmap.blueMask == b;
        };
        if (bitmap.bitsPerPixel == 16 && masks(0x7c00, 0x03e0, 0x001f))
            reader.m_layout = Layout::Rgb555;
        else if (bitmap.bitsPerPixel == 16 && masks(0xf800, 0x07e0, 0x001f))
            reader.m_layout = Layout::Rgb565;
        else if (bitmap.bitsPerPixel == 24 && masks(0xff0000, 0xff00, 0xff))
            reader.m_layout = Layout::Bgr24;
        else if (bitmap.bitsPerPixel == 32 && masks(0xff0000, 0xff00, 0xff))
            reader.m_layout = Layout::Xrgb32;
    }
    return reader;
}

const std::uint8_t* DevicePixelReader::Row(std::int32_t y) const
{
    return m_bitmap->pixels.data() + static_cast<std::size_t>(y) * m_bitmap->bytesPerLine;
}

const std::uint32_t* DevicePixelReader::RgbRowsInPlace() const
{
    if (m_layout != Layout::Xrgb32 || m_bitmap->bytesPerLine % 4 != 0)
        return nullptr;
    return reinterpret_cast<const std::uint32_t*>(m_bitmap->pixels.data());
}

std::uint32_t DevicePixelReader::IndexAt(const std::uint8_t* row, std::int32_t x) const
{
    const bool lsbFirst = m_bitmap->bitOrder == ByteOrder::LsbFirst;
    switch (m_bitmap->bitsPerPixel) {
    case 1: {
        const std::uint32_t bit = static_cast<std::uint32_t>(x) & 7;
        return (row[x >> 3] >> (lsbFirst ? bit : 7 - bit)) & 1;
    }
    case 4: {
        const std::uint8_t byte = row[x >> 1];
        const bool second = (x & 1) != 0;
        return (second == lsbFirst) ? byte >> 4 : byte & 0x0f;
    }
    default:
        return row[x] & m_indexMask;
    }
}

std::uint32_t DevicePixelReader::LoadUnit(const std::uint8_t* p) const
{
    const bool msb = m_bitmap->byteOrder == ByteOrder::MsbFirst;
    switch (m_bitmap->bitsPerPixel) {
    case 16:
        return msb ? (std::uint32_t { p[0] } << 8) | p[1] : (std::uint32_t { p[1] } << 8) | p[0];
    case 24:
        return msb ? (std::uint32_t { p[0] } << 16) | (std::uint32_t { p[1] } << 8) | p[2]
                   : (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
    default:
        return msb ? (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16)
                | (std::uint32_t { p[2] } << 8) | p[3]
                   : Load32(p);
    }
}

void DevicePixelReader::ReadIndexedDibRow(const std::uint8_t* row, std::uint8_t* out) const
{
    const std::int32_t width = m_bitmap->width;
    const std::uint16_t bits = m_dibBitCount;
    const bool sameStorage = m_bitmap->bitsPerPixel == bits;
    const bool msbFirstBits = bits == 8 || m_bitmap->bitOrder == ByteOrder::MsbFirst;
    if (sameStorage && msbFirstBits) {
        // Already the DIB's packing: copy, then clear the bits past the last pixel.
        const std::size_t bytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
        std::memcpy(out, row, bytes);
        const std::uint32_t usedBits = static_cast<std::uint32_t>(width) * bits % 8;
        if (usedBits != 0)
            out[bytes - 1] &= static_cast<std::uint8_t>(0xff00 >> usedBits);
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

void DevicePixelReader::ReadDirectDibRow(const std::uint8_t* row, std::uint8_t* out) const
{
    const std::int32_t width = m_bitmap->width;
    switch (m_layout) {
    case Layout::Rgb555:
        for (std::int32_t x = 0; x < width; ++x)
            Store16(out + 2 * x, static_cast<std::uint16_t>(Load16(row + 2 * x) & 0x7fff));
        return;
    case Layout::Rgb565:
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t p = Load16(row + 2 * x);
            const std::uint32_t green5 = (((p >> 5) & 0x3f) * 31 + 31) / 63;
            Store16(
                out + 2 * x, static_cast<std::uint16_t>(((p >> 1) & 0x7c00) | (green5 << 5) | (p & 0x1f)));
        }
        return;
    case Layout::Bgr24:
        std::memcpy(out, row, static_cast<std::size_t>(width) * 3);
        return;
    case Layout::Xrgb32:
        for (std::int32_t x = 0; x < width; ++x)
            Store32(out + 4 * x, Load32(row + 4 * x) & 0x00ffffff);
        return;
    default:
        break;
    }
    const Channel& r = m_channels[0];
    const Channel& g = m_channels[1];
    const Channel& b = m_channels[2];
    const std::uint32_t unitBytes = m_bitmap->bitsPerPixel / 8u;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = LoadUnit(row + unitBytes * x);
        const std::uint32_t rv = (p >> r.shift) & r.valueMask;
        const std::uint32_t gv = (p >> g.shift) & g.valueMask;
        const std::uint32_t bv = (p >> b.shift) & b.valueMask;
        switch (m_dibBitCount) {
        case 16:
            Store16(
                out + 2 * x, static_cast<std::uint16_t>((r.to5[rv] << 10) | (g.to5[gv] << 5) | b.to5[bv]));
            break;
        case 24:
            out[3 * x] = b.to8[bv];
            out[3 * x + 1] = g.to8[gv];
            out[3 * x + 2] = r.to8[rv];
            break;
        default:
            Store32(out + 4 * x,
                (std::uint32_t { r.to8[rv] } << 16) | (std::uint32_t { g.to8[gv] } << 8) | b.to8[bv]);
            break;
        }
    }
}

void DevicePixelReader::ReadDibRow(std::int32_t y, std::uint8_t* out, std::uint32_t stride) const
{
    const std::size_t pixelBytes = (static_cast<std::size_t>(m_bitmap->width) * m_dibBitCount + 7) / 8;
    if (m_layout == Layout::Indexed) {
        std::memset(out, 0, stride);
        ReadIndexedDibRow(Row(y), out);
        return;
    }
    ReadDirectDibRow(Row(y), out);
    std::memset(out + pixelBytes, 0, stride - pixelBytes);
}

void DevicePixelReader::ReadDirectRgbRow(const std::uint8_t* row, std::uint32_t* out) const
{
    const std::int32_t width = m_bitmap->width;
    if (m_layout == Layout::Xrgb32) {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = Load32(row + 4 * x) & 0x00ffffff;
        return;
    }
    if (m_layout == Layout::Bgr24) {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = (std::uint32_t { row[3 * x + 2] } << 16) | (std::uint32_t { row[3 * x + 1] } << 8)
                | row[3 * x];
        return;
    }
    const Channel& r = m_channels[0];
    const Channel& g = m_channels[1];
    const Channel& b = m_channels[2];
    const std::uint32_t unitBytes = m_bitmap->bitsPerPixel / 8u;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = LoadUnit(row + unitBytes * x);
        out[x] = (std::uint32_t { r.to8[(p >> r.shift) & r.valueMask] } << 16)
            | (std::uint32_t { g.to8[(p >> g.shift) & g.valueMask] } << 8)
            | b.to8[(p >> b.shift) & b.valueMask];
    }
}

void DevicePixelReader::ReadRgbRow(std::int32_t y, std::uint32_t* out) const
{
    const std::uint8_t* row = Row(y);
    if (m_layout != Layout::Indexed) {
        ReadDirectRgbRow(row, out);
        return;
    }
    for (std::int32_t x = 0; x < m_bitmap->width; ++x)
        out[x] = m_colormapRgb[IndexAt(row, x) & m_indexMask];
}

} // namespace zentak::image
