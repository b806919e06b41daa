#include "platform/HugePages.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace ql {

namespace {
constexpr const char* kSwitch = "GLIBC_TUNABLES";
constexpr const char* kOurs = "glibc.malloc.hugetlb=1";
// Tells the restarted process that the switch in its environment is ours.
constexpr const char* kMarker = "QUILLORY_HUGE_PAGES";
} // namespace

void restartWithHugePages(char** argv)
{
    if (std::getenv(kMarker) != nullptr) {
        unsetenv(kMarker);
        const char* value = std::getenv(kSwitch);
        if (value != nullptr && std::strcmp(value, kOurs) == 0)
            unsetenv(kSwitch);
        return;
    }
    if (std::getenv(kSwitch) != nullptr)
        return;
    setenv(kSwitch, kOurs, 1);
    setenv(kMarker, "1", 1);
    execv("/proc/self/exe", argv);
    // Starting again failed: carry on without.
    unsetenv(kSwitch);
    unsetenv(kMarker);
}

} // namespace ql
