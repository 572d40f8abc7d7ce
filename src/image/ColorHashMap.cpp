/*
 * Hashes colours into a power-of-two slot array; lookups step on from the hashed slot, wrapping by
 * mask, until they meet the key or a free slot. Any operator[] call may move the slots, which
 * invalidates pointers from Find and earlier references.
 */
#include "image/ColorHashMap.h"

namespace zentak::image {

ColorHashMap::ColorHashMap(std::size_t expectedColors)
{
    // 4096 expected colours give 8192 slots, so log2 is 13 and the shift 19.
    unsigned log2 = 4;
    while ((std::size_t(1) << log2) < expectedColors * 2)
        ++log2;
    m_slots.assign(std::size_t(1) << log2, Slot { kEmpty, 0 });
    m_shift = 32 - log2;
}

const std::uint32_t* ColorHashMap::Find(std::uint32_t rgb) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(rgb);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.rgb == rgb)
            return &slot.value;
        if (slot.rgb == kEmpty)
            return nullptr;
    }
}

std::uint32_t& ColorHashMap::operator[](std::uint32_t rgb)
{
    // Kept at most half full so that probe runs stay short.
    if ((m_size + 1) * 2 > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(rgb);; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.rgb == rgb)
            return slot.value;
        if (slot.rgb == kEmpty) {
            slot.rgb = rgb;
            ++m_size;
            return slot.value;
        }
    }
}

void ColorHashMap::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2, Slot { kEmpty, 0 });
    old.swap(m_slots);
    // Twice the slots need one more hash bit, so SlotOf must see the new shift before entries are
    // placed again.
    --m_shift;
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.rgb == kEmpty)
            continue;
        std::size_t i = SlotOf(slot.rgb);
        while (m_slots[i].rgb != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

}  // namespace zentak::image
