#include "image/BlockAllocator.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace zentak::image {
namespace {

    constexpr std::align_val_t kBlockAlignment { 16 };

    // Pictures are large (a 3840 x 2160 screen at 32 bits is 33 MB), and the
    // time to make such a block is mostly the kernel mapping its pages one by one
    // on first touch. Large blocks are therefore mapped directly, aligned to and
    // backed by 2 MB pages where the system offers them, and come zeroed from the
    // kernel at no cost of our own.
    constexpr std::size_t kLargeBlock = std::size_t { 4 } << 20;
    constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

    std::size_t MappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

    void* MapLarge(std::size_t bytes)
    {
        if (bytes > std::numeric_limits<std::size_t>::max() / 2)
            return nullptr;
        const std::size_t size = MappedSize(bytes);
        void* mapped
            = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        // Keep the 2 MB-aligned part of the mapping and give back the rest.
        auto* start = static_cast<std::uint8_t*>(mapped);
        auto* aligned = reinterpret_cast<std::uint8_t*>(
            (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(std::uintptr_t { kHugePage } - 1));
        if (aligned != start)
            ::munmap(start, static_cast<std::size_t>(aligned - start));
        const std::size_t tail = static_cast<std::size_t>(start + size + kHugePage - (aligned + size));
        if (tail > 0)
            ::munmap(aligned + size, tail);
        ::madvise(aligned, size, MADV_HUGEPAGE);
        return aligned;
    }

    // A capture frees the previous picture's block right before it makes the
    // new one, mostly of the same size. The mapping of the block freed last
    // is therefore kept for the next large block of its size, whose pages are
    // then already there: no page faults, no zeroing by the kernel. One
    // mapping at most is kept, and one of another size is given back as soon
    // as a large block is asked for.
    class HeapBlockAllocator final : public BlockAllocator {
    public:
        void* Allocate(std::size_t bytes, bool zeroed) noexcept override
        {
            if (bytes >= kLargeBlock)
                return AllocateLarge(bytes, zeroed);
            void* storage = ::operator new(bytes, kBlockAlignment, std::nothrow);
            if (storage && zeroed)
                std::memset(storage, 0, bytes);
            return storage;
        }

        void Release(void* storage, std::size_t bytes) noexcept override
        {
            if (bytes < kLargeBlock) {
                ::operator delete(storage, kBlockAlignment);
                return;
            }
            void* previous = nullptr;
            std::size_t previousSize = 0;
            {
                std::lock_guard lock(m_mutex);
                previous = m_kept;
                previousSize = m_keptSize;
                m_kept = storage;
                m_keptSize = MappedSize(bytes);
            }
            if (previous)
                ::munmap(previous, previousSize);
        }

    private:
        void* AllocateLarge(std::size_t bytes, bool zeroed) noexcept
        {
            if (bytes > std::numeric_limits<std::size_t>::max() / 2)
                return nullptr;
            void* kept = nullptr;
            std::size_t keptSize = 0;
            {
                std::lock_guard lock(m_mutex);
                std::swap(kept, m_kept);
                std::swap(keptSize, m_keptSize);
            }
            if (kept && keptSize == MappedSize(bytes)) {
                // The old picture's pixels must not show through a block
                // promised to start zeroed.
                if (zeroed)
                    std::memset(kept, 0, bytes);
                return kept;
            }
            if (kept)
                ::munmap(kept, keptSize);
            return MapLarge(bytes);
        }

        std::mutex m_mutex;
        void* m_kept = nullptr;
        std::size_t m_keptSize = 0;
    };

    HeapBlockAllocator g_heapAllocator;
    BlockAllocator* g_currentAllocator = &g_heapAllocator;

} // namespace

BlockAllocator& CurrentBlockAllocator() noexcept { return *g_currentAllocator; }

BlockAllocator* InstallBlockAllocator(BlockAllocator* allocator) noexcept
{
    BlockAllocator* previous = g_currentAllocator;
    g_currentAllocator = allocator ? allocator : &g_heapAllocator;
    return previous;
}

} // namespace zentak::image
