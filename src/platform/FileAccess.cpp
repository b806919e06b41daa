#include "platform/FileAccess.h"
#include "core/Error.h"
#include "platform/SignalCleanup.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ql {

// ---- names -----------------------------------------------------------------------------

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // byte b (>= 0x80) that is not UTF-8 -> U+DC00 + b

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 when the first byte starts
// none; code gets its value.
int utf8Sequence(const unsigned char* p, qsizetype n, char32_t* code)
{
    const unsigned char c = p[0];
    int len = 0;
    char32_t min = 0;
    if (c < 0x80) {
        *code = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        *code = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        *code = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        *code = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        *code = (*code << 6) | (p[i] & 0x3F);
    }
    if (*code < min || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
        return 0;
    return len;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString fileNameFromNative(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        char32_t code = 0;
        const int len = utf8Sequence(p + i, n - i, &code);
        if (len == 0) {
            out += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        if (code > 0xFFFF) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i += len;
    }
    return out;
}

QByteArray nativeFileName(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            out += QStringView(path).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        const bool lone = QChar::isLowSurrogate(u) && (i == 0 || !path[i - 1].isHighSurrogate());
        if (lone && u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            flushPlain(i);
            out += char(u - kEscapeBase);
            plainFrom = i + 1;
        }
    }
    flushPlain(path.size());
    return out;
}

QStringList commandLineArguments(int argc, char** argv)
{
    QStringList out;
    for (int i = 1; i < argc; ++i)
        out.append(fileNameFromNative(QByteArrayView(argv[i])));
    return out;
}

QString localFileOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    // toLocalFile would decode the bytes as UTF-8 and turn the others into U+FFFD.
    return fileNameFromNative(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString fileNameFromQt(const QString& path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return path;
    const QStringList parts = path.split(u'/');
    QByteArray native;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QByteArray folder = i == 0 ? QByteArrayLiteral(".") : native.isEmpty() ? QByteArrayLiteral("/") : native;
        if (i > 0)
            native += '/';
        QByteArray found = part.toUtf8();
        if (part.contains(QChar::ReplacementCharacter)) {
            int matches = 0;
            if (DIR* dir = ::opendir(folder.constData())) {
                while (const dirent* entry = ::readdir(dir)) {
                    if (QString::fromUtf8(entry->d_name) == part) {
                        ++matches;
                        found = QByteArray(entry->d_name);
                    }
                }
                ::closedir(dir);
            }
            if (matches != 1)
                found = part.toUtf8();
        }
        native += found;
    }
    return fileNameFromNative(native);
}

// ---- reading ---------------------------------------------------------------------------

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes and reports the close's own error (a delayed write error shows up here).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

qint64 cgroupMemoryLimit()
{
    QFile f(QStringLiteral("/sys/fs/cgroup/memory.max"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 v = f.readLine().trimmed().toLongLong(&ok); // "max" when there is none
    return ok ? v : 0;
}

QString notRegularReason()
{
    return QStringLiteral("It is not a regular file (a device, FIFO or socket): only regular files are opened");
}

} // namespace

qint64 readableFileLimit()
{
    // A byte of the file becomes up to two UTF-16 units, an LF becomes CR LF, and the
    // editor's copy with its layout takes several times the text again (a 60 MB document
    // was measured at about 320 MB for its layout alone). One sixteenth of the memory the
    // program may use leaves room for all of that and for an undo step.
    static const qint64 limit = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(1) << 32;
        if (const qint64 group = cgroupMemoryLimit(); group > 0)
            memory = std::min(memory, group);
        return memory / 16;
    }();
    return limit;
}

struct RegularFileReader::Open {
    Descriptor fd;
    QString path;
    qint64 size = 0;
    qint64 have = 0; // bytes read so far
};

RegularFileReader::RegularFileReader(const QString& path) : m_open(std::make_unique<Open>())
{
    m_open->path = path;
    const QByteArray name = nativeFileName(path);
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    m_open->fd.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!m_open->fd)
        throw Error(cannotOpenFileMessage(path, systemReason(errno)));
    struct stat st {};
    if (::fstat(m_open->fd.get(), &st) != 0)
        throw Error(cannotOpenFileMessage(path, systemReason(errno)));
    if (S_ISDIR(st.st_mode))
        throw Error(cannotOpenFileMessage(path, systemReason(EISDIR)));
    if (!S_ISREG(st.st_mode))
        throw Error(cannotOpenFileMessage(path, notRegularReason()));
    m_open->size = st.st_size;
    if (m_open->size > readableFileLimit())
        throw tooLarge(m_open->size);
}

RegularFileReader::~RegularFileReader() = default;

qint64 RegularFileReader::size() const { return m_open->size; }

Error RegularFileReader::tooLarge(qint64 size) const
{
    return Error(cannotOpenFileMessage(
        m_open->path, QStringLiteral("The file is too large to open: %1 bytes, and this computer can hold "
                                     "documents of at most %2 bytes")
                          .arg(size)
                          .arg(readableFileLimit())));
}

qint64 RegularFileReader::read(char* data, qint64 size)
{
    // The file may have grown since it was opened: read on, within the limit.
    const qint64 limit = readableFileLimit();
    const qint64 room = limit - m_open->have;
    if (room <= 0) {
        char probe = 0;
        if (::read(m_open->fd.get(), &probe, 1) > 0)
            throw tooLarge(m_open->have + 1);
        return 0;
    }
    for (;;) {
        const ssize_t got = ::read(m_open->fd.get(), data, size_t(std::min(size, room)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(cannotOpenFileMessage(m_open->path, systemReason(errno)));
        m_open->have += got;
        return got;
    }
}

qint64 RegularFileReader::readAt(qint64 offset, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_open->fd.get(), data + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(cannotOpenFileMessage(m_open->path, systemReason(errno)));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

QByteArray readRegularFile(const QString& path)
{
    RegularFileReader file(path);
    QByteArray bytes;
    bytes.resize(qsizetype(file.size()));
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(std::min<qint64>(std::max<qint64>(have + 1, readableFileLimit()),
                                          std::max<qint64>(4096, bytes.size() * 2)));
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got == 0)
            break;
        have += got;
    }
    bytes.resize(have);
    return bytes;
}

// ---- writing ---------------------------------------------------------------------------

namespace {

struct Failure {
    int error = 0;
    QString reason; // set when the system's text for error would not say enough
};

QString reasonOf(const Failure& f) { return f.reason.isEmpty() ? systemReason(f.error) : f.reason; }

int writeAll(int fd, const char* p, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(std::min<qint64>(n, qint64(1) << 30)));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return EIO;
        p += w;
        n -= w;
    }
    return 0;
}

// Runs the producer into fd; the first error of a write, 0 when all went.
int produceInto(int fd, const ByteProducer& produce, qint64* total)
{
    int error = 0;
    *total = 0;
    const ByteSink sink = [&](QByteArrayView bytes) {
        if (error == 0)
            error = writeAll(fd, bytes.data(), bytes.size());
        if (error == 0)
            *total += bytes.size();
        return error == 0;
    };
    const bool produced = produce(sink);
    if (error == 0 && !produced)
        error = EIO;
    return error;
}

int syncRegular(int fd)
{
    // fsync reports a write that failed after write() returned (a full disk on some file
    // systems); without it the rename could put an incomplete file in place.
    return ::fsync(fd) != 0 ? errno : 0;
}

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

QByteArray baseOf(const QByteArray& file) { return file.mid(file.lastIndexOf('/') + 1); }

// A new private file in folder whose name starts with a dot and the target's name.
int createTemporary(const QByteArray& folder, const QByteArray& base, const char* kind,
                    QByteArray* nameOut)
{
    // Room for the suffix within the 255 bytes a name may have.
    QByteArray name = folder + '/' + '.' + base.left(200) + kind + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        *nameOut = name;
    return fd;
}

bool folderRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

QString folderNotWritable(const QByteArray& folder, int error)
{
    return QStringLiteral("The folder \"%1\" is not writable: %2")
        .arg(fileNameFromNative(folder), systemReason(error));
}

mode_t newFileMode()
{
    // umask can only be read by setting it; keep two writers from seeing each other's 0.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QByteArray& folder)
{
    // Makes the rename itself durable; a failure here loses nothing already written.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.get());
}

// Writes into a target that is not a regular file: a device or FIFO takes the bytes as
// they come; there is nothing to replace and nothing to back up.
Failure writeDirectly(const QByteArray& name, const ByteProducer& produce, int extraFlags)
{
    // Not blocking on open: a FIFO nobody reads would wait for ever.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | extraFlags, 0666));
    if (!fd) {
        if (errno == ENXIO)
            return {ENXIO, QStringLiteral("Nothing is reading from it (a FIFO or socket)")};
        return {errno, {}};
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    qint64 total = 0;
    if (const int e = produceInto(fd.get(), produce, &total))
        return {e, {}};
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (::ftruncate(fd.get(), total) != 0 || ::fsync(fd.get()) != 0)
            return {errno, {}};
    }
    if (const int e = fd.close())
        return {e, {}};
    return {};
}

int copyAll(int from, int to, qint64* copied)
{
    *copied = 0;
    if (::lseek(from, 0, SEEK_SET) < 0)
        return errno;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (const int e = writeAll(to, buffer.constData(), got))
            return e;
        *copied += got;
    }
}

// Writes over the existing file itself, so that its inode (owner, group, mode, every hard
// link) stays; the old bytes go to a backup copy first and come back from it on failure.
Failure writeInPlace(const QByteArray& target, const ByteProducer& produce)
{
    Descriptor fd(::open(target.constData(), O_RDWR | O_CLOEXEC));
    if (!fd)
        return {errno, {}};

    QByteArray backupName;
    Descriptor backup(createTemporary(folderOf(target), baseOf(target), ".backup-", &backupName));
    if (!backup) {
        const QByteArray temp = nativeFileName(QDir::tempPath());
        backup.reset(createTemporary(temp, baseOf(target), ".backup-", &backupName));
    }
    if (!backup)
        return {errno, QStringLiteral("No backup copy of the old file could be made: %1").arg(systemReason(errno))};
    qint64 oldSize = 0;
    int e = copyAll(fd.get(), backup.get(), &oldSize);
    if (e == 0)
        e = syncRegular(backup.get());
    if (e != 0) {
        ::unlink(backupName.constData());
        return {e, QStringLiteral("No backup copy of the old file could be made: %1").arg(systemReason(e))};
    }

    qint64 total = 0;
    e = ::lseek(fd.get(), 0, SEEK_SET) < 0 ? errno : produceInto(fd.get(), produce, &total);
    if (e == 0 && ::ftruncate(fd.get(), total) != 0)
        e = errno;
    if (e == 0)
        e = syncRegular(fd.get());
    if (e == 0) {
        e = fd.close();
        if (e == 0) {
            ::unlink(backupName.constData());
            return {};
        }
        fd.reset(::open(target.constData(), O_WRONLY | O_CLOEXEC));
    }

    // Put the old bytes back.
    qint64 restored = -1;
    const bool back = fd && ::lseek(fd.get(), 0, SEEK_SET) == 0
        && copyAll(backup.get(), fd.get(), &restored) == 0 && restored == oldSize
        && ::ftruncate(fd.get(), oldSize) == 0 && syncRegular(fd.get()) == 0 && fd.close() == 0;
    if (back) {
        ::unlink(backupName.constData());
        return {e, {}};
    }
    return {e, QStringLiteral("%1. The old text is kept in \"%2\"")
                   .arg(systemReason(e), fileNameFromNative(backupName))};
}

constexpr char kNewKind[] = ".new-";
constexpr time_t kStaleAfterSeconds = 10;

// Removes what saves of base that never finished left beside it (the process was killed, the
// machine went down): ".base.new-XXXXXX" files of ours, last written before `before`, that no
// running save holds locked (a save holds its temporary file locked until it is renamed or
// removed). Nothing else is touched; a file that cannot be checked is left.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& base, time_t before)
{
    const QByteArray prefix = '.' + base.left(200) + kNewKind;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        if (!std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        Descriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
            || st.st_mtime >= before)
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save is writing it, or nobody can tell
        // Still the file that was checked under that name.
        struct stat now {};
        if (::fstatat(dirFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev
            && now.st_ino == st.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Why an existing file is written in place instead of replaced.
enum class InPlace { No, FolderRefused, OwnerNotKept };

// Writes a temporary file beside target and renames it over target. existing: the old
// file's status, or null for a new file. Sets *inPlace when the old file must instead be
// written in place.
Failure writeReplacing(const QByteArray& target, const struct stat* existing,
                       const ByteProducer& produce, InPlace* inPlace)
{
    *inPlace = InPlace::No;
    const time_t started = std::time(nullptr);
    const QByteArray folder = folderOf(target);
    QByteArray tempName;
    Descriptor fd(createTemporary(folder, baseOf(target), kNewKind, &tempName));
    if (!fd) {
        const int e = errno;
        if (existing && folderRefused(e)) {
            *inPlace = InPlace::FolderRefused;
            return {};
        }
        return {e, folderRefused(e) ? folderNotWritable(folder, e) : QString()};
    }
    // Locked while it is written (through a second descriptor, which stays open past the
    // close that reports write errors, until the rename): a later save leaves it alone.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    const Descriptor lockHolder(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    // Removed by SIGINT and SIGTERM too; a harder end leaves it to the next save.
    struct Cleanup {
        const QByteArray& name;
        int slot;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep)
                ::unlink(name.constData());
            keepOnSignal(slot);
        }
    } cleanup{tempName, removeOnSignal(fileNameFromNative(tempName))};
    // A file created in the instant between another save's creating and locking its own is
    // not yet locked: only files older than that by far are stale.
    removeStaleTemporaries(folder, baseOf(target), started - kStaleAfterSeconds);

    if (existing) {
        if ((existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
            && ::fchown(fd.get(), existing->st_uid, existing->st_gid) != 0) {
            *inPlace = InPlace::OwnerNotKept;
            return {};
        }
        // The set-id bits are dropped, as a write by anyone but root would drop them.
        if (::fchmod(fd.get(), existing->st_mode & 01777) != 0)
            return {errno, {}};
    } else if (::fchmod(fd.get(), newFileMode()) != 0) {
        return {errno, {}};
    }

    qint64 total = 0;
    int e = produceInto(fd.get(), produce, &total);
    if (e == 0)
        e = syncRegular(fd.get());
    if (e == 0)
        e = fd.close();
    if (e == 0 && ::rename(tempName.constData(), target.constData()) != 0)
        e = errno;
    if (e != 0)
        return {e, {}};
    cleanup.keep = true;
    syncFolder(folder);
    return {};
}

Failure writeContent(const QByteArray& name, const ByteProducer& produce)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int e = errno;
        if (e != ENOENT)
            return {e, {}};
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0)
            return writeDirectly(name, produce, O_CREAT | O_TRUNC); // a link to nothing yet
        InPlace unused = InPlace::No;
        return writeReplacing(name, nullptr, produce, &unused);
    }
    if (S_ISDIR(st.st_mode))
        return {EISDIR, {}};
    if (!S_ISREG(st.st_mode))
        return writeDirectly(name, produce, 0);

    // The file a symbolic link points to is the one replaced; the link stays.
    QByteArray target = name;
    if (char* real = ::realpath(name.constData(), nullptr)) {
        target = QByteArray(real);
        std::free(real);
    }
    if (st.st_nlink > 1)
        return writeInPlace(target, produce);
    InPlace inPlace = InPlace::No;
    const Failure f = writeReplacing(target, &st, produce, &inPlace);
    if (inPlace == InPlace::No)
        return f;
    const Failure g = writeInPlace(target, produce);
    if (inPlace == InPlace::FolderRefused && folderRefused(g.error) && g.reason.isEmpty()) {
        // Neither a new file in the folder nor the old file itself can be written.
        return {g.error, folderNotWritable(folderOf(target), g.error)};
    }
    return g;
}

} // namespace

WriteOutcome writeFileContent(const QString& path, const ByteProducer& produce)
{
    const Failure f = writeContent(nativeFileName(path), produce);
    if (f.error == 0 && f.reason.isEmpty())
        return {};
    return {false, reasonOf(f)};
}

WriteOutcome writeFileContent(const QString& path, QByteArrayView bytes)
{
    return writeFileContent(path, [bytes](const ByteSink& sink) { return sink(bytes); });
}

} // namespace ql
