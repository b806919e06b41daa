#pragma once
// Running two halves of one job at the same time.
#include <exception>
#include <thread>

namespace ql {

// Runs other on a second thread and own on this one. A failure of either (a stop above
// all) is thrown once both have returned: nothing is left running on the caller's data.
template <class Other, class Own>
void onTwoThreads(Other&& other, Own&& own)
{
    std::exception_ptr otherFailure;
    std::thread thread([&] {
        try {
            other();
        } catch (...) {
            otherFailure = std::current_exception();
        }
    });
    std::exception_ptr ownFailure;
    try {
        own();
    } catch (...) {
        ownFailure = std::current_exception();
    }
    thread.join();
    if (ownFailure)
        std::rethrow_exception(ownFailure);
    if (otherFailure)
        std::rethrow_exception(otherFailure);
}

} // namespace ql
