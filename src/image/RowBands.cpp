#include "image/RowBands.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace zentak::image {

namespace {

// Below this many pixels a band is not worth a thread of its own.
constexpr std::size_t kMinBandPixels = std::size_t(1) << 18;
constexpr unsigned kPreferredBands = 8;

}  // namespace

RowBands::RowBands(std::int32_t rows, std::size_t pixelsPerRow) : m_rows(std::max(rows, 0))
{
    const std::size_t pixels = std::size_t(m_rows) * std::max<std::size_t>(pixelsPerRow, 1);
    std::size_t count = std::min<std::size_t>(kPreferredBands, pixels / kMinBandPixels);
    // Rows are never split, so a band of whole rows must stay within the limit.
    const std::size_t rowsPerBandLimit = std::max<std::size_t>(1, kMaxBandPixels / std::max<std::size_t>(pixelsPerRow, 1));
    count = std::max(count, (std::size_t(m_rows) + rowsPerBandLimit - 1) / rowsPerBandLimit);
    count = std::clamp<std::size_t>(count, 1, std::max<std::size_t>(std::size_t(m_rows), 1));
    m_count = unsigned(count);
}

std::int32_t RowBands::Begin(unsigned band) const
{
    return std::int32_t(std::int64_t(m_rows) * band / m_count);
}

void RowBands::Run(const std::function<void(unsigned, std::int32_t, std::int32_t)>& work) const
{
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, m_count);
    std::vector<std::exception_ptr> failures(threads);
    const auto worker = [&](unsigned first) {
        try {
            for (unsigned band = first; band < m_count; band += threads)
                work(band, Begin(band), End(band));
        } catch (...) {
            failures[first] = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    unsigned started = 1;
    for (; started < threads; ++started) {
        try {
            pool.emplace_back(worker, started);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the calling thread takes the rest
        }
    }
    worker(0);
    for (unsigned t = started; t < threads; ++t)
        worker(t);
    for (std::thread& thread : pool)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace zentak::image
