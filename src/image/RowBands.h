#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zentak::image {

// Divides the rows of a picture into bands that threads work on side by side.
// The division depends only on the picture's size, never on the machine, so
// that work which keeps a partial result per band gives the same result
// everywhere. Each band holds at most 2^24 pixels, so that per-band sums of
// 8-bit channel values fit in 32 bits.
class RowBands {
public:
    static constexpr std::size_t kMaxBandPixels = std::size_t(1) << 24;

    // Below this many pixels a band is not worth a thread of its own.
    static constexpr std::size_t kMinBandPixels = std::size_t(1) << 18;

    RowBands(std::int32_t rows, std::size_t pixelsPerRow, std::size_t minBandPixels = kMinBandPixels);

    unsigned Count() const { return m_count; }
    std::int32_t Begin(unsigned band) const;
    std::int32_t End(unsigned band) const { return Begin(band + 1); }

    // Runs work(band, firstRow, endRow) for every band (see RunBands).
    void Run(const std::function<void(unsigned band, std::int32_t begin, std::int32_t end)>& work) const;

private:
    std::int32_t m_rows;
    unsigned m_count;
};

} // namespace zentak::image
