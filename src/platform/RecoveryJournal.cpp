#include "platform/RecoveryJournal.h"
#include "core/Error.h"
#include "core/Wtf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the journal's text is the buffer's units as they lie in memory");

namespace {

constexpr char kMagic[8] = {'Q', 'L', 'R', 'E', 'C', 'O', 'V', '\n'};
constexpr quint32 kVersion = 2;
constexpr int kFixedBytes = 40; // magic .. text units
constexpr int kBlockHeadBytes = 9; // form, units, bytes
constexpr int kTrailerBytes = 8; // checksum
constexpr qsizetype kBlockUnits = 64 * 1024; // at most, a surrogate pair's second half aside
// How a block's units are stored.
enum TextForm : quint8 { Utf16Units = 0, Wtf8Bytes = 1 };
// Version 1 kept the text as UTF-16 after the checksum, which took the header first.
constexpr quint32 kUtf16Version = 1;
constexpr int kUtf16FixedBytes = 48; // magic .. checksum
constexpr int kChecksumAt = 40;
const QString kEntrySuffix = QStringLiteral(".qlr");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kLogSuffix = QStringLiteral(".qll");
constexpr char kLogMagic[8] = {'Q', 'L', 'R', 'L', 'O', 'G', '1', '\n'};
constexpr int kLogStartBytes = 16;  // magic, copy checksum
constexpr int kRecordHeadBytes = 12; // payload bytes, payload checksum
constexpr int kRecordFixedBytes = 32; // time, caret, position, removed

// A fast 64-bit checksum over a stream of bytes that arrives in pieces of any length: it
// finds damage, it is no defence against anyone.
class Checksum {
public:
    void add(const char* p, qsizetype n)
    {
        m_total += quint64(n);
        while (n > 0 && m_have > 0) {
            push(*p++);
            --n;
        }
        for (; n >= 8; p += 8, n -= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        while (n-- > 0)
            push(*p++);
    }
    quint64 value() const
    {
        quint64 h = m_hash;
        if (m_have > 0)
            h = mixed(h, m_carry);
        h ^= m_total;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

private:
    static quint64 mixed(quint64 h, quint64 word)
    {
        h ^= word * 0x9E3779B97F4A7C15ull;
        return ((h << 31) | (h >> 33)) * 0xBF58476D1CE4E5B9ull;
    }
    void mix(quint64 word) { m_hash = mixed(m_hash, word); }
    void push(char c)
    {
        m_carry |= quint64(quint8(c)) << (8 * m_have);
        if (++m_have == 8) {
            mix(m_carry);
            m_carry = 0;
            m_have = 0;
        }
    }
    quint64 m_hash = 0x243F6A8885A308D3ull;
    quint64 m_carry = 0;
    int m_have = 0;
    quint64 m_total = 0;
};

template <class T>
void putLE(QByteArray& out, T v)
{
    char bytes[sizeof(T)];
    qToLittleEndian(v, bytes);
    out.append(bytes, sizeof(T));
}

template <class T>
T getLE(const char* p)
{
    return qFromLittleEndian<T>(p);
}

QByteArray headerBytes(const JournalHeader& h, qint64 units)
{
    const QByteArray encoding = h.encoding.toLatin1();
    QByteArray out(kMagic, 8);
    putLE<quint32>(out, kVersion);
    putLE<quint32>(out, quint32(kFixedBytes + 4 + 2 * h.fileName.size() + 4 + encoding.size()));
    putLE<qint64>(out, h.time.toMSecsSinceEpoch());
    putLE<qint64>(out, h.caret);
    putLE<qint64>(out, units);
    putLE<quint32>(out, quint32(h.fileName.size()));
    out.append(reinterpret_cast<const char*>(h.fileName.utf16()), 2 * h.fileName.size());
    putLE<quint32>(out, quint32(encoding.size()));
    out.append(encoding);
    return out;
}

const char* unitBytes(QStringView piece) { return reinterpret_cast<const char*>(piece.utf16()); }

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Hands the whole entry to sink in pieces, in one pass over the text: the header, the text in
// blocks, each in the generalised UTF-8 form unless UTF-16 takes fewer bytes (a run of
// characters from U+0800 up), then the checksum of all before it, which goes to sumOut.
// False when sink or stop said so.
bool storeEntry(const JournalHeader& h, const TextSnapshot& text, const std::atomic<bool>* stop,
                const ByteSink& sink, quint64* sumOut)
{
    Checksum sum;
    const auto put = [&](QByteArrayView bytes) {
        sum.add(bytes.data(), bytes.size());
        return sink(bytes);
    };
    if (!put(headerBytes(h, text.size())))
        return false;
    // A block gathers the buffer's chunks (a few thousand units each) up to kBlockUnits, so
    // that the file is written in large pieces.
    Wtf8Encoder encoder;
    QByteArray block(kBlockHeadBytes, '\0');
    block.reserve(kBlockHeadBytes + 3 * kBlockUnits + 6);
    std::vector<QStringView> parts; // the block's units, for storing them as UTF-16 instead
    qsizetype units = 0;
    const auto putBlock = [&] {
        encoder.finish(block);
        const bool asUnits = block.size() - kBlockHeadBytes > 2 * units;
        if (asUnits) {
            block.resize(kBlockHeadBytes);
            for (QStringView part : parts)
                block.append(unitBytes(part), 2 * part.size());
        }
        block[0] = char(asUnits ? Utf16Units : Wtf8Bytes);
        qToLittleEndian<quint32>(quint32(units), block.data() + 1);
        qToLittleEndian<quint32>(quint32(block.size() - kBlockHeadBytes), block.data() + 5);
        const bool ok = !stopped(stop) && put(block);
        block.resize(kBlockHeadBytes);
        parts.clear();
        units = 0;
        return ok;
    };
    bool ok = true;
    text.forEachChunk(0, text.size(), [&](QStringView piece) {
        for (qsizetype at = 0, n = 0; ok && at < piece.size(); at += n) {
            n = std::min(kBlockUnits - units, piece.size() - at);
            if (at + n < piece.size() && piece[at + n - 1].isHighSurrogate() && piece[at + n].isLowSurrogate())
                ++n; // a pair stays in one block (one split by a block's end comes back as two lone halves)
            parts.push_back(piece.mid(at, n));
            encoder.encode(parts.back(), block);
            units += n;
            if (units >= kBlockUnits)
                ok = putBlock();
        }
        return ok;
    });
    if (!ok || (units > 0 && !putBlock()))
        return false;
    QByteArray trailer;
    putLE<quint64>(trailer, sum.value());
    if (sumOut)
        *sumOut = sum.value();
    return sink(trailer);
}

QString stateHome()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory rules: a relative path is to be ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Clock ticks since boot at which this process started (field 22 of /proc/self/stat).
QString processStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray line = f.readAll();
        // The command name in parentheses may hold spaces: count fields after its end.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 19)
            return QString::fromLatin1(fields[19]);
    }
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

QString recoveryFolder() { return stateHome() + QStringLiteral("/quillory/recovery"); }

QString makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder \"%1\" cannot be made").arg(folder);
    const QByteArray name = nativeFileName(folder);
    if (::chmod(name.constData(), 0700) != 0)
        return QStringLiteral("The folder \"%1\": %2").arg(folder, systemReason(errno));
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("The folder \"%1\" is not writable: %2").arg(folder, systemReason(errno));
    return QString();
}

QByteArray journalBytes(const JournalHeader& header, const TextSnapshot& text)
{
    QByteArray out;
    storeEntry(header, text, nullptr, [&](QByteArrayView piece) {
        out.append(piece);
        return true;
    }, nullptr);
    return out;
}

WriteOutcome writeJournal(const QString& path, const JournalHeader& header, const TextSnapshot& text,
                          const std::atomic<bool>* stop, qint64* bytesOut, quint64* checksumOut)
{
    if (bytesOut)
        *bytesOut = 0;
    if (checksumOut)
        *checksumOut = 0;
    // The safe writer gives a replaced file the old one's mode: a new entry starts as an
    // empty private file, which readers take for no entry.
    const QByteArray name = nativeFileName(path);
    const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made >= 0)
        ::close(made);
    else if (errno != EEXIST)
        return {false, systemReason(errno)};

    qint64 written = 0;
    quint64 sum = 0;
    const WriteOutcome outcome = writeFileContent(path, [&](const ByteSink& sink) {
        return storeEntry(header, text, stop, [&](QByteArrayView piece) {
            const bool ok = sink(piece);
            written += ok ? piece.size() : 0;
            return ok;
        }, &sum);
    });
    if (stopped(stop) && !outcome.ok)
        return {false, QStringLiteral("Stopped")};
    if (bytesOut)
        *bytesOut = written;
    if (checksumOut && outcome.ok)
        *checksumOut = sum;
    return outcome;
}

QByteArray journalLogStart(quint64 copySum)
{
    QByteArray out(kLogMagic, 8);
    putLE<quint64>(out, copySum);
    return out;
}

QByteArray journalLogRecord(const JournalHeader& header, const JournalEdit& edit)
{
    QByteArray payload;
    payload.reserve(kRecordFixedBytes + 2 * edit.inserted.size());
    putLE<qint64>(payload, header.time.toMSecsSinceEpoch());
    putLE<qint64>(payload, header.caret);
    putLE<qint64>(payload, edit.position);
    putLE<qint64>(payload, edit.removed);
    payload.append(unitBytes(edit.inserted), 2 * edit.inserted.size());
    Checksum sum;
    sum.add(payload.constData(), payload.size());
    QByteArray out;
    putLE<quint32>(out, quint32(payload.size()));
    putLE<quint64>(out, sum.value());
    return out + payload;
}

WriteOutcome writeJournalLog(const QString& logPath, qint64 at, QByteArrayView bytes)
{
    const int fd = ::open(nativeFileName(logPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return {false, systemReason(errno)};
    const auto fail = [fd] {
        const int error = errno;
        ::close(fd);
        return WriteOutcome{false, systemReason(error)};
    };
    const char* p = bytes.data();
    qint64 left = bytes.size(), offset = at;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return fail();
        }
        p += n;
        left -= n;
        offset += n;
    }
    // A tail left by an append that failed half way would end the log at its torn record.
    if (::ftruncate(fd, off_t(offset)) != 0 || ::fdatasync(fd) != 0)
        return fail();
    if (::close(fd) != 0)
        return {false, systemReason(errno)};
    return {true, QString()};
}

namespace {

// Applies the whole records of the log at logPath that follows the copy whose checksum is
// copySum to text, and moves header to the last one's caret and time. The reason the log
// cannot be applied, or empty.
QString applyJournalLog(const QString& logPath, quint64 copySum, QString& text, JournalHeader& header)
{
    if (!QFileInfo::exists(logPath))
        return QString();
    QByteArray bytes;
    try {
        bytes = readRegularFile(logPath);
    } catch (const Error& e) {
        return QStringLiteral("Its log of edits cannot be read: ") + e.text();
    }
    const char* p = bytes.constData();
    const qint64 size = bytes.size();
    // Cut within its start (a crash as the first records went out) or left by an older copy.
    if (size < kLogStartBytes || std::memcmp(p, kLogMagic, 8) != 0 || getLE<quint64>(p + 8) != copySum)
        return QString();
    std::optional<TextBuffer> buffer; // only when there are edits: a large text is not copied for nothing
    for (qint64 at = kLogStartBytes; size - at >= kRecordHeadBytes;) {
        const qint64 payloadBytes = getLE<quint32>(p + at);
        if (payloadBytes > size - at - kRecordHeadBytes)
            break; // the torn last record
        const char* payload = p + at + kRecordHeadBytes;
        Checksum sum;
        sum.add(payload, payloadBytes);
        if (sum.value() != getLE<quint64>(p + at + 4))
            break; // the torn last record
        if (payloadBytes < kRecordFixedBytes || payloadBytes % 2 != 0)
            return QStringLiteral("A record of its log of edits is malformed");
        if (!buffer)
            buffer.emplace(text);
        const qint64 position = getLE<qint64>(payload + 16), removed = getLE<qint64>(payload + 24);
        if (position < 0 || removed < 0 || position > buffer->size() || removed > buffer->size() - position)
            return QStringLiteral("An edit in its log does not fit the text: the log is damaged");
        buffer->replace(position, removed,
                        QStringView(reinterpret_cast<const QChar*>(payload + kRecordFixedBytes),
                                    (payloadBytes - kRecordFixedBytes) / 2));
        header.time = QDateTime::fromMSecsSinceEpoch(getLE<qint64>(payload), Qt::UTC);
        header.caret = getLE<qint64>(payload + 8);
        at += kRecordHeadBytes + payloadBytes;
    }
    if (buffer)
        text = buffer->text();
    return QString();
}

} // namespace

namespace {

// Reads the blocks in [at, end) into text, which has room for exactly their units. The reason
// they cannot be read, or empty.
QString readBlocks(const char* p, qint64 at, qint64 end, QString& text)
{
    char16_t* const out = reinterpret_cast<char16_t*>(text.data());
    qint64 done = 0;
    const QString cut = QStringLiteral("It is shorter than its header says: the copy was cut off");
    while (at < end) {
        if (end - at < kBlockHeadBytes)
            return cut;
        const quint8 form = quint8(p[at]);
        const qint64 units = getLE<quint32>(p + at + 1), bytes = getLE<quint32>(p + at + 5);
        const char* data = p + at + kBlockHeadBytes;
        if (bytes > end - at - kBlockHeadBytes)
            return cut;
        if (units > text.size() - done)
            return QStringLiteral("Its length does not match its header");
        if (form == Utf16Units && bytes == 2 * units)
            std::memcpy(out + done, data, size_t(bytes));
        else if (form != Wtf8Bytes || !wtf8Decode(QByteArrayView(data, bytes), out + done, units))
            return QStringLiteral("Its text is damaged");
        done += units;
        at += kBlockHeadBytes + bytes;
    }
    return done == text.size() ? QString() : cut;
}

} // namespace

JournalRead readJournal(const QString& path)
{
    JournalRead r;
    QByteArray bytes;
    try {
        bytes = readRegularFile(path);
    } catch (const Error& e) {
        r.reason = e.text();
        return r;
    }
    const auto refuse = [&](const QString& why) {
        r.reason = why;
        return r;
    };
    const char* p = bytes.constData();
    const qint64 size = bytes.size();
    if (size < kFixedBytes + 8 + kTrailerBytes || std::memcmp(p, kMagic, 8) != 0)
        return refuse(size < kFixedBytes + 8 + kTrailerBytes ? QStringLiteral("It is too short to be a recovery entry")
                                                             : QStringLiteral("It is not a recovery entry"));
    const quint32 version = getLE<quint32>(p + 8);
    if (version != kVersion && version != kUtf16Version)
        return refuse(QStringLiteral("It was written by another version (%1)").arg(version));
    const qint64 fixedBytes = version == kVersion ? kFixedBytes : kUtf16FixedBytes;
    const qint64 headerSize = getLE<quint32>(p + 12);
    const qint64 units = getLE<qint64>(p + 32);
    if (headerSize < fixedBytes + 8 || headerSize > size - (version == kVersion ? kTrailerBytes : 0))
        return refuse(QStringLiteral("Its header is damaged"));
    const qint64 nameUnits = getLE<quint32>(p + fixedBytes);
    const qint64 encodingAt = fixedBytes + 4 + 2 * nameUnits;
    if (encodingAt + 4 > headerSize || encodingAt + 4 + getLE<quint32>(p + encodingAt) != headerSize)
        return refuse(QStringLiteral("Its header is damaged"));
    // Every unit takes a byte at least.
    if (units < 0 || units > size)
        return refuse(QStringLiteral("Its length does not match its header"));

    QString text(units, Qt::Uninitialized);
    quint64 copySum = 0;
    if (version == kVersion) {
        const QString problem = readBlocks(p, headerSize, size - kTrailerBytes, text);
        if (!problem.isEmpty())
            return refuse(problem);
        Checksum sum;
        sum.add(p, size - kTrailerBytes);
        copySum = getLE<quint64>(p + size - kTrailerBytes);
        if (sum.value() != copySum)
            return refuse(QStringLiteral("Its checksum does not match: the copy is damaged"));
    } else {
        if (headerSize + 2 * units != size) {
            return refuse(headerSize + 2 * units > size
                              ? QStringLiteral("It is shorter than its header says: the copy was cut off")
                              : QStringLiteral("Its length does not match its header"));
        }
        std::memcpy(text.data(), p + headerSize, size_t(2 * units));
        QByteArray zeroed(p, int(headerSize));
        std::memset(zeroed.data() + kChecksumAt, 0, 8);
        Checksum sum;
        sum.add(zeroed.constData(), zeroed.size());
        sum.add(p + headerSize, 2 * units);
        copySum = getLE<quint64>(p + kChecksumAt);
        if (sum.value() != copySum)
            return refuse(QStringLiteral("Its checksum does not match: the copy is damaged"));
    }

    JournalHeader& h = r.content.header;
    h.time = QDateTime::fromMSecsSinceEpoch(getLE<qint64>(p + 16), Qt::UTC);
    h.caret = getLE<qint64>(p + 24);
    h.fileName = QString(reinterpret_cast<const QChar*>(p + fixedBytes + 4), nameUnits);
    h.encoding = QString::fromLatin1(p + encodingAt + 4, int(getLE<quint32>(p + encodingAt)));
    bytes = QByteArray(); // the copy's bytes go before the log's come
    const QString logProblem = applyJournalLog(journalLogPath(path), copySum, text, h);
    if (!logProblem.isEmpty()) {
        r.content = JournalContent();
        return refuse(logProblem);
    }
    r.content.text = std::move(text);
    r.ok = true;
    return r;
}

QString journalEntryPath(const QString& folder, const QString& id) { return folder + u'/' + id + kEntrySuffix; }

// The entry's path without its suffix, which the lock and the log add theirs to.
static QString entryBase(const QString& entryPath)
{
    QString base = entryPath;
    if (base.endsWith(kEntrySuffix))
        base.chop(kEntrySuffix.size());
    return base;
}

QString journalLockPath(const QString& entryPath) { return entryBase(entryPath) + kLockSuffix; }

QString journalLogPath(const QString& entryPath) { return entryBase(entryPath) + kLogSuffix; }

QString ownJournalId() { return QString::number(::getpid()) + u'-' + processStart(); }

QStringList journalEntries(const QString& folder)
{
    QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("*") + kEntrySuffix}, QDir::Files);
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    QStringList out;
    for (const QFileInfo& info : found)
        out.append(info.filePath());
    return out;
}

JournalLock::JournalLock(JournalLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

JournalLock& JournalLock::operator=(JournalLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

JournalLock::~JournalLock() { release(); }

JournalLock JournalLock::tryTake(const QString& path)
{
    JournalLock lock;
    const int fd = ::open(nativeFileName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return lock;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return lock;
    }
    lock.m_fd = fd;
    return lock;
}

void JournalLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor drops the flock
    m_fd = -1;
}

} // namespace ql
