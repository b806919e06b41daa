/*
 * Checks that releaseElsewhere empties the value it is given and destroys the old contents on a
 * thread other than the caller's. A Witness records the thread it is destroyed on.
 */
#include "core/Release.h"

#include <QThreadPool>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Notes the thread that destroys it.
struct Witness {
    explicit Witness(std::thread::id* destroyedOn) : m_destroyedOn(destroyedOn) {}
    // Moving clears the source's pointer, so only the last owner writes the thread id when it is
    // destroyed.
    Witness(Witness&& other) noexcept : m_destroyedOn(std::exchange(other.m_destroyedOn, nullptr)) {}
    Witness& operator=(Witness&& other) noexcept
    {
        std::swap(m_destroyedOn, other.m_destroyedOn);
        return *this;
    }
    ~Witness()
    {
        if (m_destroyedOn)
            *m_destroyedOn = std::this_thread::get_id();
    }
    std::thread::id* m_destroyedOn;
};

} // namespace

TEST(ReleaseElsewhere, LeavesTheValueEmptyAndDropsItOnAnotherThread)
{
    std::thread::id destroyedOn;
    std::vector<Witness> value;
    value.emplace_back(&destroyedOn);
    ql::releaseElsewhere(value);
    EXPECT_TRUE(value.empty());
    // The test waits for Qt's global thread pool before reading destroyedOn.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_NE(destroyedOn, std::thread::id());
    EXPECT_NE(destroyedOn, std::this_thread::get_id());
}
