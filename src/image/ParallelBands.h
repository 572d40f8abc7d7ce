#pragma once

#include <cstddef>
#include <functional>

namespace zentak::image {

// Runs work(band) for band = 0 .. bandCount - 1 on up to one thread per
// processor (the calling thread included). Results must not depend on which
// thread runs a band; callers keep one partial result per band and combine
// them in band order. An exception from any band is rethrown once all threads
// have finished.
void RunBands(unsigned bandCount, const std::function<void(unsigned band)>& work);

// The first item of `band` when `count` items are divided into `bandCount`
// nearly equal bands.
inline std::size_t BandBegin(std::size_t count, unsigned bandCount, unsigned band)
{
    return count * band / bandCount;
}

// A band count for `count` items of which a band should hold at least
// `minPerBand`: at most eight, at least one.
unsigned BandCountFor(std::size_t count, std::size_t minPerBand);

} // namespace zentak::image
