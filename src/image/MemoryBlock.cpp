/*
 * Takes byte blocks from the current allocator in 16-byte units and gives them back to the
 * allocator they came from. Size, address, lock count and allocator travel together: a move hands
 * all four over and leaves the source as none, which is also the state after Free and after a
 * failed Allocate. Resize fills a second block and moves it in, so a failed allocation leaves the
 * first untouched.
 */
#include "image/MemoryBlock.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "image/BlockAllocator.h"

namespace zentak::image {
namespace {

    // Blocks come in whole 16-byte units, as a system heap hands them out; the
    // slack past the request is kept zero so that a copy of the whole block (a
    // clone, the clipboard) never carries stale heap contents.
    constexpr std::size_t kGranule = 16;

    bool RoundedSize(std::size_t bytes, std::size_t& rounded)
    {
        // Refuses sizes at the very top of the range, where adding 15 below could wrap round to a
        // tiny block.
        if (bytes > std::numeric_limits<std::size_t>::max() - kGranule)
            return false;
        // Rounds up to whole units, with one unit as the least: 0 gives 16, 16 gives 16 and 17
        // gives 32.
        rounded = std::max<std::size_t>(kGranule, (bytes + kGranule - 1) / kGranule * kGranule);
        return true;
    }

} // namespace

MemoryBlock::~MemoryBlock() { Free(); }

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : m_storage(other.m_storage)
    , m_size(other.m_size)
    , m_lockCount(other.m_lockCount)
    , m_allocator(other.m_allocator)
{
    assert(other.m_lockCount == 0 && "a locked block must not change hands");
    other.m_storage = nullptr;
    other.m_size = 0;
    other.m_lockCount = 0;
    other.m_allocator = nullptr;
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other) {
        Free();
        assert(other.m_lockCount == 0 && "a locked block must not change hands");
        m_storage = other.m_storage;
        m_size = other.m_size;
        m_lockCount = other.m_lockCount;
        m_allocator = other.m_allocator;
        other.m_storage = nullptr;
        other.m_size = 0;
        other.m_lockCount = 0;
        other.m_allocator = nullptr;
    }
    return *this;
}

MemoryBlock MemoryBlock::Allocate(std::size_t bytes, BlockFill fill)
{
    MemoryBlock block;
    std::size_t size = 0;
    if (!RoundedSize(bytes, size))
        return block;
    BlockAllocator& allocator = CurrentBlockAllocator();
    auto* storage = static_cast<std::uint8_t*>(allocator.Allocate(size, fill == BlockFill::Zeroed));
    if (!storage)
        return block;
    // The allocator was asked to zero a Zeroed block itself; otherwise only the slack is cleared,
    // the last 15 of 32 bytes for a request of 17.
    if (fill == BlockFill::Uninitialised)
        std::memset(storage + bytes, 0, size - bytes);
    block.m_storage = storage;
    block.m_size = size;
    block.m_allocator = &allocator;
    return block;
}

bool MemoryBlock::Resize(std::size_t bytes, BlockFill fill)
{
    if (!m_storage || m_lockCount > 0)
        return false;
    MemoryBlock grown = Allocate(bytes, fill);
    if (!grown)
        return false;
    // Takes the smaller of the request and the old size: shrinking to 20 copies 20 bytes into a
    // block of 32, so its 12 slack bytes stay zero.
    std::memcpy(grown.m_storage, m_storage, std::min(bytes, m_size));
    *this = std::move(grown);
    return true;
}

void MemoryBlock::Free() noexcept
{
    if (!m_storage)
        return;
    assert(m_lockCount == 0 && "a block must be unlocked before it is freed");
    m_allocator->Release(m_storage, m_size);
    m_storage = nullptr;
    m_size = 0;
    m_lockCount = 0;
    m_allocator = nullptr;
}

std::uint8_t* MemoryBlock::Lock() const noexcept
{
    if (!m_storage)
        return nullptr;
    ++m_lockCount;
    return m_storage;
}

void MemoryBlock::Unlock() const noexcept
{
    assert(m_lockCount > 0 && "unlock without a lock");
    if (m_lockCount > 0)
        --m_lockCount;
}

} // namespace zentak::image
