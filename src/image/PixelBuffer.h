#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zentak::image {

// The pixel bytes of a device bitmap. Mostly a byte vector of its own, but it
// can also lend memory that someone else made and keeps alive through
// `keeper`, such as the shared-memory segment the X server wrote a grab into,
// so that the grab needs no copy of its own. A buffer on lent memory turns
// into one of its own (a copy) on its first change of size, and a copy of it
// always has its own bytes; the lender knows its memory is free again once
// its keeper is held by no buffer any more.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(std::initializer_list<std::uint8_t> bytes)
        : m_own(bytes)
    {
    }
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer() = default;

    // Shows the `size` bytes at `data`, kept alive by `keeper`, in place of
    // the buffer's own.
    void Lend(std::shared_ptr<const void> keeper, std::uint8_t* data, std::size_t size);
    bool IsLent() const { return m_keeper != nullptr; }

    std::uint8_t* data() { return m_keeper ? m_lent : m_own.data(); }
    const std::uint8_t* data() const { return m_keeper ? m_lent : m_own.data(); }
    std::size_t size() const { return m_keeper ? m_lentSize : m_own.size(); }
    bool empty() const { return size() == 0; }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + size(); }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size(); }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data()[i]; }

    void clear();
    void resize(std::size_t size);
    void assign(std::size_t size, std::uint8_t value);
    void reserve(std::size_t size);
    void push_back(std::uint8_t value);

    bool operator==(const PixelBuffer& other) const;

private:
    void TakeOwnCopy();

    std::vector<std::uint8_t> m_own;
    std::shared_ptr<const void> m_keeper;
    std::uint8_t* m_lent = nullptr;
    std::size_t m_lentSize = 0;
};

} // namespace zentak::image
