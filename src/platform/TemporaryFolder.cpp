#include "platform/TemporaryFolder.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace ql {

namespace {

// What a signal handler may remove: fixed storage, no allocation, written only while the
// signals are blocked. One folder at a time is covered (the program needs one).
constexpr int kMaxFiles = 8;
constexpr size_t kMaxPath = 4096;
struct Covered {
    char folder[kMaxPath];
    char files[kMaxFiles][kMaxPath];
    int fileCount;
    const void* owner;
};
Covered g_covered{};
volatile sig_atomic_t g_active = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[std::size(kSignals)];

void removeCovered()
{
    if (!g_active)
        return;
    for (int i = 0; i < g_covered.fileCount; ++i)
        unlink(g_covered.files[i]);
    rmdir(g_covered.folder);
    g_active = 0;
}

void onSignal(int sig)
{
    removeCovered();
    // Then end as the signal would have without us (or as the handler before us says).
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == sig)
            sigaction(sig, &g_previous[i], nullptr);
    }
    raise(sig);
}

void installHandlersOnce()
{
    static const bool done = [] {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction now {};
            sigaction(kSignals[i], nullptr, &now);
            if (now.sa_handler == SIG_IGN)
                continue; // a signal the caller chose to ignore stays ignored
            struct sigaction ours {};
            ours.sa_handler = onSignal;
            sigemptyset(&ours.sa_mask);
            for (int s : kSignals)
                sigaddset(&ours.sa_mask, s);
            sigaction(kSignals[i], &ours, &g_previous[i]);
        }
        return true;
    }();
    (void)done;
}

// Changes to the covered paths happen with the signals held back.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals)
            sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

bool copyPath(char* to, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= kMaxPath)
        return false;
    std::memcpy(to, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

} // namespace

TemporaryFolder::TemporaryFolder(QString prefix) : m_prefix(std::move(prefix)) {}

TemporaryFolder::~TemporaryFolder()
{
    {
        SignalsBlocked blocked;
        if (g_covered.owner == this) {
            g_active = 0;
            g_covered.owner = nullptr;
        }
    }
    m_dir.reset(); // removes the folder and everything in it
}

QString TemporaryFolder::path() const { return m_dir ? m_dir->path() : QString(); }

QString TemporaryFolder::filePath(const QString& name)
{
    if (!m_dir) {
        const QString pattern = QDir(QDir::tempPath()).filePath(m_prefix + QStringLiteral("-XXXXXX"));
        auto dir = std::make_unique<QTemporaryDir>(pattern);
        if (!dir->isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in \"%1\". %2")
                            .arg(QDir::tempPath(), dir->errorString()));
        installHandlersOnce();
        SignalsBlocked blocked;
        if (!g_active && copyPath(g_covered.folder, dir->path())) {
            g_covered.fileCount = 0;
            g_covered.owner = this;
            g_active = 1;
        }
        m_dir = std::move(dir);
    }
    const QString file = m_dir->filePath(name);
    if (!m_names.contains(name)) {
        m_names.append(name);
        SignalsBlocked blocked;
        if (g_covered.owner == this && g_covered.fileCount < kMaxFiles
            && copyPath(g_covered.files[g_covered.fileCount], file))
            ++g_covered.fileCount;
    }
    return file;
}

} // namespace ql
