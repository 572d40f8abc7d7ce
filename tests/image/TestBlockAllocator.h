#pragma once

#include <cstring>
#include <new>

#include "image/BlockAllocator.h"

namespace zentak::image::testing {

// Stands in for the heap while it exists: counts allocations and live
// blocks, fails a chosen allocation, and fills new storage with 0xCD so that
// a byte the code forgets to write shows up in a comparison.
class TestBlockAllocator final : public BlockAllocator {
public:
    TestBlockAllocator() { m_previous = InstallBlockAllocator(this); }
    ~TestBlockAllocator() override { InstallBlockAllocator(m_previous); }
    TestBlockAllocator(const TestBlockAllocator&) = delete;
    TestBlockAllocator& operator=(const TestBlockAllocator&) = delete;

    // The `n`th allocation from now on (1 is the next) fails; 0 fails none.
    void FailAllocation(int n) { m_failAt = n == 0 ? 0 : m_allocations + n; }

    int allocations() const { return m_allocations; }
    int live() const { return m_live; }

    void* Allocate(std::size_t bytes, bool zeroed) noexcept override
    {
        ++m_allocations;
        if (m_allocations == m_failAt)
            return nullptr;
        void* storage = ::operator new (bytes, std::align_val_t { 16 }, std::nothrow);
        if (storage) {
            std::memset(storage, zeroed ? 0 : 0xcd, bytes);
            ++m_live;
        }
        return storage;
    }

    void Release(void* storage, std::size_t) noexcept override
    {
        --m_live;
        ::operator delete (storage, std::align_val_t { 16 });
    }

private:
    BlockAllocator* m_previous = nullptr;
    int m_allocations = 0;
    int m_failAt = 0;
    int m_live = 0;
};

} // namespace zentak::image::testing
