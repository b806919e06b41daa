#include "platform/SignalCleanup.h"
#include "platform/FileAccess.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace ql {

namespace {

// The handler may only use async-signal-safe calls, so the paths are kept as fixed C strings.
constexpr int kSlots = 16;
constexpr size_t kPathMax = 4096;
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    bool folder = false;
    char path[kPathMax];
};
Slot liveSlots[kSlots];

void removeLive(int sig) { removeScratchPathsAndRaise(sig); }

void installHandlers()
{
    static const bool installed = [] {
        for (int sig : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            sigaction(sig, nullptr, &old);
            if (old.sa_handler != SIG_DFL)
                continue; // someone chose otherwise (e.g. ignored under nohup)
            struct sigaction sa {};
            sa.sa_handler = removeLive;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, nullptr);
        }
        return true;
    }();
    (void)installed;
}

} // namespace

int removeOnSignal(const QString& path, bool folder)
{
    installHandlers();
    const QByteArray bytes = nativeFileName(path);
    if (bytes.size() >= qsizetype(kPathMax))
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (liveSlots[i].used.compare_exchange_strong(expected, true)) {
            liveSlots[i].folder = folder;
            std::memcpy(liveSlots[i].path, bytes.constData(), size_t(bytes.size()) + 1);
            liveSlots[i].ready.store(true);
            return i;
        }
    }
    return -1;
}

bool scratchPathsLive()
{
    for (const Slot& s : liveSlots) {
        if (s.ready.load())
            return true;
    }
    return false;
}

void removeScratchPathsAndRaise(int sig)
{
    for (bool folders : {false, true}) {
        for (Slot& s : liveSlots) {
            if (s.ready.load() && s.folder == folders)
                folders ? ::rmdir(s.path) : ::unlink(s.path);
        }
    }
    // Then end as the signal would have: default action, raised again (delivered once the
    // handler returns, since a handler's own signal is blocked while it runs).
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

void keepOnSignal(int slot)
{
    if (slot < 0)
        return;
    liveSlots[slot].ready.store(false);
    liveSlots[slot].used.store(false);
}

} // namespace ql
