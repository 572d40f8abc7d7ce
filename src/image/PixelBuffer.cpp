/*
 * Switches a byte buffer between its own vector and borrowed memory, with the keeper deciding
 * which one counts. Changes of size first bring the buffer back to its own vector, and moves carry
 * either state over and leave the source empty.
 */
#include "image/PixelBuffer.h"

#include <algorithm>
#include <utility>

namespace zentak::image {

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : m_own(other.begin(), other.end())
{
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    if (this != &other) {
        // Copied before anything is let go, so a failed allocation leaves this buffer as it was.
        std::vector<std::uint8_t> copy(other.begin(), other.end());
        clear();
        m_own = std::move(copy);
    }
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_own(std::move(other.m_own))
    , m_keeper(std::move(other.m_keeper))
    , m_lent(std::exchange(other.m_lent, nullptr))
    , m_lentSize(std::exchange(other.m_lentSize, 0))
{
    other.m_own.clear();
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    if (this != &other) {
        m_own = std::move(other.m_own);
        // A vector that was moved from by assignment may still hold elements, so it is emptied
        // explicitly.
        other.m_own.clear();
        m_keeper = std::move(other.m_keeper);
        m_lent = std::exchange(other.m_lent, nullptr);
        m_lentSize = std::exchange(other.m_lentSize, 0);
    }
    return *this;
}

void PixelBuffer::Lend(std::shared_ptr<const void> keeper, std::uint8_t* data, std::size_t size)
{
    m_own.clear();
    m_keeper = std::move(keeper);
    // Without a keeper nothing is lent and the buffer is simply empty.
    m_lent = m_keeper ? data : nullptr;
    m_lentSize = m_keeper ? size : 0;
}

void PixelBuffer::TakeOwnCopy()
{
    if (!m_keeper)
        return;
    // Copies while the keeper is still held; once it is reset the lender may reuse the memory.
    m_own.assign(m_lent, m_lent + m_lentSize);
    m_keeper.reset();
    m_lent = nullptr;
    m_lentSize = 0;
}

void PixelBuffer::clear()
{
    m_own.clear();
    m_keeper.reset();
    m_lent = nullptr;
    m_lentSize = 0;
}

void PixelBuffer::resize(std::size_t size)
{
    TakeOwnCopy();
    m_own.resize(size);
}

void PixelBuffer::assign(std::size_t size, std::uint8_t value)
{
    clear();
    m_own.assign(size, value);
}

void PixelBuffer::reserve(std::size_t size)
{
    TakeOwnCopy();
    m_own.reserve(size);
}

void PixelBuffer::push_back(std::uint8_t value)
{
    TakeOwnCopy();
    m_own.push_back(value);
}

bool PixelBuffer::operator==(const PixelBuffer& other) const
{
    // The size test comes first because std::equal reads as many bytes of `other` as this buffer
    // has.
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

} // namespace zentak::image
