#pragma once
// The program's 32-bit linear congruential generator.
#include <QtGlobal>

namespace ql {

class RandomGenerator {
public:
    explicit RandomGenerator(quint32 seed = 0) : m_seed(seed) {}
    // Seeds from the low 32 bits of a monotonic high-resolution clock.
    void Randomize();
    void setSeed(quint32 seed) { m_seed = seed; }
    quint32 seed() const { return m_seed; }
    // 0 <= result < range for range > 0.
    quint32 Random(quint32 range)
    {
        m_seed = m_seed * 134775813u + 1u;
        return quint32((quint64(range) * quint64(m_seed)) >> 32);
    }

private:
    quint32 m_seed;
};

} // namespace ql
