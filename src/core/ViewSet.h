#pragma once
// A set of string views for "have I seen this text before?" (and "which one was it?") over
// millions of lines: open addressing in one flat table, no allocation per entry. The viewed
// texts must outlive it.
#include <QHashFunctions>
#include <QStringView>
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
    }

    // True when v was not in the set yet (and is now).
    bool insert(QStringView v) { return insertIndexed(v).inserted; }

    struct Found {
        size_t index;  // the view's place in the order of insertion
        bool inserted; // v was new
    };
    Found insertIndexed(QStringView v)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        const Found f = placeAt(v, hashOf(v), m_size);
        if (f.inserted)
            ++m_size;
        return f;
    }
    // The place of v in the order of insertion, or npos.
    static constexpr size_t npos = size_t(-1);
    size_t indexOf(QStringView v) const
    {
        const size_t h = hashOf(v);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = m_slots[i];
            if (s.hash == 0)
                return npos;
            if (s.hash == h && QStringView(s.data, s.length) == v)
                return s.index;
        }
    }

    size_t size() const { return m_size; }

private:
    struct Slot {
        size_t hash = 0; // 0 = empty slot
        const QChar* data = nullptr;
        qsizetype length = 0;
        size_t index = 0;
    };

    static size_t hashOf(QStringView v)
    {
        // Never 0, which marks an empty slot.
        return qHash(v, 0x9E3779B97F4A7C15ull) | 1u;
    }

    Found placeAt(QStringView v, size_t h, size_t index)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.hash == 0) {
                s = {h, v.data(), v.size(), index};
                return {index, true};
            }
            if (s.hash == h && QStringView(s.data, s.length) == v)
                return {s.index, false};
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& s : old)
            if (s.hash != 0)
                placeAt(QStringView(s.data, s.length), s.hash, s.index);
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
};

} // namespace ql
