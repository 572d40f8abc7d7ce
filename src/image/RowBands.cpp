/*
 * Fixes the band count once, then finds each edge by proportion, so one band's end is the next
 * one's start and no row is missed or done twice.
 */
#include "image/RowBands.h"

#include <algorithm>

#include "image/ParallelBands.h"

namespace zentak::image {

RowBands::RowBands(std::int32_t rows, std::size_t pixelsPerRow, std::size_t minBandPixels)
    : m_rows(std::max(rows, 0))
{
    const std::size_t pixels = std::size_t(m_rows) * std::max<std::size_t>(pixelsPerRow, 1);
    std::size_t count = BandCountFor(pixels, minBandPixels);
    // Rows are never split, so a band of whole rows must stay within the limit.
    const std::size_t rowsPerBandLimit
        = std::max<std::size_t>(1, kMaxBandPixels / std::max<std::size_t>(pixelsPerRow, 1));
    count = std::max(count, (std::size_t(m_rows) + rowsPerBandLimit - 1) / rowsPerBandLimit);
    // At least one band even without rows, since Begin divides by the count.
    count = std::clamp<std::size_t>(count, 1, std::max<std::size_t>(std::size_t(m_rows), 1));
    m_count = unsigned(count);
}

std::int32_t RowBands::Begin(unsigned band) const
{
    // Ten rows in three bands start at 0, 3 and 6 and end at 10. The product is taken in 64 bits.
    return std::int32_t(std::int64_t(m_rows) * band / m_count);
}

void RowBands::Run(const std::function<void(unsigned, std::int32_t, std::int32_t)>& work) const
{
    RunBands(m_count, [&](unsigned band) { work(band, Begin(band), End(band)); });
}

} // namespace zentak::image
