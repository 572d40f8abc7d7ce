#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentak::image {

// A map from 24-bit colours (0x00RRGGBB) to a 32-bit value, open addressing
// with linear probing. Screenshots hold few distinct colours in long runs, so a
// small table that grows on demand beats a 16-million-entry array on both
// memory and speed.
class ColorHashMap {
public:
    explicit ColorHashMap(std::size_t expectedColors = 4096);

    // The value stored for `rgb`, or nullptr when it has none.
    const std::uint32_t* Find(std::uint32_t rgb) const;
    // The value stored for `rgb`, inserted as zero when it had none.
    std::uint32_t& operator[](std::uint32_t rgb);
    std::size_t size() const { return m_size; }

    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (const Slot& slot : m_slots)
            if (slot.rgb != kEmpty)
                visit(slot.rgb, slot.value);
    }

private:
    // No 24-bit colour has the top byte set, so this key marks a free slot.
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    struct Slot {
        std::uint32_t rgb;
        std::uint32_t value;
    };

    std::size_t SlotOf(std::uint32_t rgb) const { return (rgb * 0x9e3779b1u) >> m_shift; }
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    unsigned m_shift = 0;
};

}  // namespace zentak::image
