#pragma once

#include <cstdint>
#include <mutex>

#include "image/MemoryBlock.h"

namespace zentak::image {

// Holds one lock of a memory block for the lifetime of the guard, so that the
// lock is undone on every path out of a scope, exceptions included.
class BlockLock {
public:
    explicit BlockLock(const MemoryBlock& block) noexcept
        : m_block(&block)
        , m_bytes(block.Lock())
    {
    }
    // Takes over a lock that the caller already holds.
    BlockLock(const MemoryBlock& block, std::uint8_t* bytes, std::adopt_lock_t) noexcept
        : m_block(&block)
        , m_bytes(bytes)
    {
    }
    ~BlockLock() { Release(); }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    // Undoes the lock now instead of at the end of the scope.
    void Release() noexcept
    {
        if (m_bytes)
            m_block->Unlock();
        m_bytes = nullptr;
    }

    std::uint8_t* bytes() const noexcept { return m_bytes; }
    std::size_t size() const noexcept { return m_block->Size(); }
    explicit operator bool() const noexcept { return m_bytes != nullptr; }

private:
    const MemoryBlock* m_block;
    std::uint8_t* m_bytes;
};

} // namespace zentak::image
