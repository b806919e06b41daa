#include "platform/PrivateTempFile.h"
#include "core/Error.h"
#include "platform/AppPaths.h"

#include <QDir>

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
    char path[kPathMax];
};
Slot liveFiles[kSlots];

void removeOnSignal(int sig)
{
    for (Slot& s : liveFiles) {
        if (s.ready.load())
            ::unlink(s.path);
    }
    // Then end as the signal would have: default action, raised again.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installHandlers()
{
    static const bool installed = [] {
        for (int sig : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            sigaction(sig, nullptr, &old);
            if (old.sa_handler != SIG_DFL)
                continue; // someone chose otherwise (e.g. ignored under nohup)
            struct sigaction sa {};
            sa.sa_handler = removeOnSignal;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, nullptr);
        }
        return true;
    }();
    (void)installed;
}

int claimSlot(const QByteArray& path)
{
    if (path.size() >= qsizetype(kPathMax))
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (liveFiles[i].used.compare_exchange_strong(expected, true)) {
            std::memcpy(liveFiles[i].path, path.constData(), size_t(path.size()) + 1);
            liveFiles[i].ready.store(true);
            return i;
        }
    }
    return -1; // more live files than places: removed at the end as usual, not on a signal
}

void releaseSlot(int i)
{
    if (i < 0)
        return;
    liveFiles[i].ready.store(false);
    liveFiles[i].used.store(false);
}

} // namespace

PrivateTempFile::PrivateTempFile(const QString& nameTemplate)
    : m_file(QDir(privateTempFolder()).filePath(nameTemplate))
{
}

PrivateTempFile::~PrivateTempFile() { releaseSlot(m_slot); }

void PrivateTempFile::write(const QByteArray& bytes)
{
    const auto fail = [this] {
        throw Error(cannotCreateFileMessage(m_file.fileName().isEmpty() ? m_file.fileTemplate() : m_file.fileName(),
                                            m_file.errorString()));
    };
    if (!m_file.isOpen()) {
        installHandlers();
        if (!m_file.open())
            fail();
        m_slot = claimSlot(QFile::encodeName(m_file.fileName()));
    }
    if (!m_file.seek(0) || !m_file.resize(0) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail();
}

QString PrivateTempFile::fileName() const { return m_file.isOpen() ? m_file.fileName() : QString(); }

} // namespace ql
