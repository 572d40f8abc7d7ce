#include "image/BlockAllocator.h"

#include <new>

namespace zentak::image {
namespace {

    constexpr std::align_val_t kBlockAlignment { 16 };

    class HeapBlockAllocator final : public BlockAllocator {
    public:
        void* Allocate(std::size_t bytes) noexcept override
        {
            return ::operator new(bytes, kBlockAlignment, std::nothrow);
        }
        void Release(void* storage, std::size_t) noexcept override
        {
            ::operator delete(storage, kBlockAlignment);
        }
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
