#pragma once
// A set of string views for "have I seen this text before?" (and "which one was it?") over
// millions of lines: open addressing in one flat table of 8-byte slots, the views themselves
// kept once in order of insertion, no allocation per entry. The viewed texts must outlive it.
#include <QHashFunctions>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ql {

class ViewSet {
public:
    explicit ViewSet(size_t expected = 16)
    {
        size_t cap = 16;
        while (cap < expected * 2)
            cap <<= 1;
        m_slots.resize(cap);
        m_views.reserve(expected);
    }

    // True when v was not in the set yet (and is now).
    bool insert(QStringView v) { return insertIndexed(v).inserted; }

    struct Found {
        size_t index;  // the view's place in the order of insertion
        bool inserted; // v was new
    };
    Found insertIndexed(QStringView v)
    {
        if ((m_views.size() + 1) * 2 > m_slots.size())
            grow();
        const std::uint32_t h = hashOf(v);
        Slot& s = m_slots[slotOf(v, h)];
        if (s.entry != 0)
            return {s.entry - 1, false};
        m_views.push_back(v);
        s = {h, std::uint32_t(m_views.size())};
        return {m_views.size() - 1, true};
    }
    // The place of v in the order of insertion, or npos.
    static constexpr size_t npos = size_t(-1);
    size_t indexOf(QStringView v) const
    {
        const Slot& s = m_slots[slotOf(v, hashOf(v))];
        return s.entry == 0 ? npos : s.entry - 1;
    }

    size_t size() const { return m_views.size(); }
    // Every distinct view, in order of insertion.
    const std::vector<QStringView>& views() const { return m_views; }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0; // place in m_views plus one; 0 = empty slot
    };

    // The slot that holds v, or the empty slot where it would go.
    size_t slotOf(QStringView v, std::uint32_t h) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = m_slots[i];
            if (s.entry == 0 || (s.hash == h && m_views[s.entry - 1] == v))
                return i;
        }
    }

    static std::uint32_t hashOf(QStringView v)
    {
        const size_t h = qHash(v, 0x9E3779B97F4A7C15ull);
        return std::uint32_t(h ^ (h >> 32));
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (s.entry == 0)
                continue;
            size_t i = s.hash & mask;
            while (m_slots[i].entry != 0)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<QStringView> m_views;
};

} // namespace ql
