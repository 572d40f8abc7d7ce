#include "image/ParallelBands.h"

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <vector>

namespace zentak::image {

void RunBands(unsigned bandCount, const std::function<void(unsigned)>& work)
{
    if (bandCount == 0)
        return;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, bandCount);
    // Room for every thread's result and handle first: a pool that grew
    // while threads run could throw with joinable threads in it, which ends
    // the process. Without that room the calling thread does all the work, so
    // only the work itself ever throws.
    std::vector<std::exception_ptr> failures;
    std::vector<std::thread> pool;
    try {
        failures.resize(threads);
        pool.reserve(threads - 1);
    } catch (const std::bad_alloc&) {
        for (unsigned band = 0; band < bandCount; ++band)
            work(band);
        return;
    }
    const auto worker = [&](unsigned first) {
        try {
            for (unsigned band = first; band < bandCount; band += threads)
                work(band);
        } catch (...) {
            failures[first] = std::current_exception();
        }
    };
    unsigned started = 1;
    for (; started < threads; ++started) {
        try {
            pool.emplace_back(worker, started);
        } catch (...) {
            break; // no thread (or no memory for one): the calling thread takes the rest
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

unsigned BandCountFor(std::size_t count, std::size_t minPerBand)
{
    constexpr std::size_t kMaxBands = 8;
    return unsigned(std::clamp<std::size_t>(count / std::max<std::size_t>(minPerBand, 1), 1, kMaxBands));
}

} // namespace zentak::image
