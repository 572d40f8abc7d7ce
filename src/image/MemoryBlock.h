#pragma once

#include <cstddef>
#include <cstdint>

namespace zentak::image {

class BlockAllocator;

// Whether a new block's bytes start as zeros or hold whatever the heap gave.
enum class BlockFill : std::uint8_t { Uninitialised, Zeroed };

// A movable memory block: the handle of one contiguous run of bytes that the
// holder owns. The bytes are reached only between Lock and Unlock; while no
// lock is held, Resize may move them. An empty block ("none") is what a failed
// allocation gives. The handle is move-only, and it releases its bytes when it
// is freed or destroyed, so a block can be handed over but never leaked.
class MemoryBlock {
public:
    MemoryBlock() noexcept = default;
    ~MemoryBlock();
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // A block of at least `bytes` bytes (a request for 0 gets a small block),
    // or none when no memory can be had. Bytes past the ones asked for are
    // always zero.
    static MemoryBlock Allocate(std::size_t bytes, BlockFill fill);

    // Changes the size to at least `bytes`, keeping the bytes that both sizes
    // hold and making the new ones zero when `fill` says so. Fails, leaving the
    // block as it was, when there is no memory, when the block is none, or when
    // a lock is held (the bytes cannot move under a lock holder's feet).
    bool Resize(std::size_t bytes, BlockFill fill);

    // Releases the bytes; the block becomes none. Must not be locked.
    void Free() noexcept;

    // The address of the bytes, valid until the matching Unlock, or nullptr
    // for none. Locks nest: every Lock needs its own Unlock. Locking does not
    // change the handle, so it is allowed on a block seen through a const
    // reference, just as a handle value can be locked by whoever holds it.
    std::uint8_t* Lock() const noexcept;
    void Unlock() const noexcept;

    // The block's full size: at least the size asked for.
    std::size_t Size() const noexcept { return m_size; }
    bool IsLocked() const noexcept { return m_lockCount > 0; }
    explicit operator bool() const noexcept { return m_storage != nullptr; }

private:
    std::uint8_t* m_storage = nullptr;
    std::size_t m_size = 0;
    mutable std::uint32_t m_lockCount = 0;
    BlockAllocator* m_allocator = nullptr;
};

} // namespace zentak::image
