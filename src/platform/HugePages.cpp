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
    // By its real path, so the process keeps its own name (not "exe") in process lists.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0 || n == ssize_t(sizeof self - 1))
        return;
    self[n] = '\0';
    setenv(kSwitch, kOurs, 1);
    setenv(kMarker, "1", 1);
    execv(self, argv);
    // Starting again failed: carry on without.
    unsetenv(kSwitch);
    unsetenv(kMarker);
}

} // namespace ql
