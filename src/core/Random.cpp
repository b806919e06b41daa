/*
 * Seeds the generator from the steady clock's tick count, keeping only its low 32 bits.
 */
#include "core/Random.h"

#include <chrono>

namespace ql {

void RandomGenerator::Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    m_seed = static_cast<quint32>(static_cast<quint64>(ticks));
}

} // namespace ql
