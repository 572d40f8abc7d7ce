#pragma once

#include <cstdint>

namespace zentak::doc {

// A width and a height in pixels.
struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const CSize&) const = default;
};

} // namespace zentak::doc
