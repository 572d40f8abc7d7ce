#pragma once

#include <cstddef>

namespace zentak::image {

// Where the storage of movable memory blocks comes from. The process uses the
// system's heap; a test installs its own allocator to make an allocation fail
// at a chosen moment, so that every "no memory" road of the image core is run.
class BlockAllocator {
public:
    virtual ~BlockAllocator() = default;
    // Storage of at least `bytes` bytes aligned to 16, all of them zero when
    // `zeroed` asks for it, or nullptr when there is none.
    virtual void* Allocate(std::size_t bytes, bool zeroed) noexcept = 0;
    virtual void Release(void* storage, std::size_t bytes) noexcept = 0;
};

// The allocator new blocks take their storage from.
BlockAllocator& CurrentBlockAllocator() noexcept;

// Makes `allocator` the one for every block allocated from now on (nullptr
// restores the system's heap) and returns the one it replaces. A block always
// goes back to the allocator that made it.
BlockAllocator* InstallBlockAllocator(BlockAllocator* allocator) noexcept;

} // namespace zentak::image
