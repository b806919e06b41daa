/*
 * Tests the recovery journal: an entry holds a header and a copy of the text stored in blocks,
 * each block in UTF-8 or UTF-16 whichever is smaller, and a log beside it records later edits that
 * readJournal replays over the copy. A damaged copy or an edit that does not fit refuses the whole
 * entry, a torn last log record is dropped alone, and a log that opens with another copy's sum is
 * ignored. RecoveryWriter takes writes, removals and adoptions in order, and the tests call
 * waitIdle before looking at the disk. Locks and process-and-start ids keep editors' entries
 * apart.
 */
#include "platform/RecoveryJournal.h"
#include "platform/RecoveryWriter.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include <sys/stat.h>

using namespace ql;

namespace {

// Builds a header with a fixed time in milliseconds so a time read back can be compared exactly;
// tests use header({}, {}, 0).time as that base time.
JournalHeader header(const QString& fileName, const QString& encoding, qint64 caret)
{
    JournalHeader h;
    h.fileName = fileName;
    h.encoding = encoding;
    h.caret = caret;
    h.time = QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC);
    return h;
}

// Gives the permission bits of path, set-id and sticky bits included, or -1 when stat fails, so a
// missing file never matches an expected mode.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(nativeFileName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A buffer edited so that its text lies in several chunks with odd lengths.
TextSnapshot pieced(const QString& text)
{
    // For a 7-unit text half is 3: the buffer starts with three units, gets three more inserted at
    // 3 and the last one appended, so its text lies in three pieces; std::min keeps the last start
    // inside the text when fewer than three units follow half, as with the empty text where every
    // piece is empty.
    const qsizetype half = text.size() / 2;
    TextBuffer buffer(text.left(half));
    buffer.insert(half, QStringView(text).mid(half, 3));
    buffer.insert(buffer.size(), QStringView(text).mid(std::min(text.size(), half + 3)));
    return buffer.snapshot();
}

// name labels the case in the test's name; fileName and encoding go into the header as they are
// and must come back unchanged.
struct RoundTrip {
    const char* name;
    QString fileName;
    QString encoding;
    QString text;
};

class JournalRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(JournalRoundTrip, ReadsBackUnitForUnit)
{
    const RoundTrip& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = journalEntryPath(dir.path(), QStringLiteral("1-2"));
    // Each case is written twice, from a one-piece snapshot and from a pieced one, and both must
    // give exactly the bytes journalBytes gives, so chunk borders never show in the file.
    for (const TextSnapshot& text : {TextSnapshot(c.text), pieced(c.text)}) {
        ASSERT_EQ(text.text(), c.text);
        // The caret is a third of the text's length, 0 for the empty text.
        const JournalHeader h = header(c.fileName, c.encoding, c.text.size() / 3);
        qint64 written = 0;
        // written receives the byte count the call reports, which must match the file's size on
        // disk.
        const WriteOutcome outcome = writeJournal(path, h, text, nullptr, &written);
        ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
        EXPECT_EQ(readBytes(path), journalBytes(h, text)) << "the file is not what the format says";
        EXPECT_EQ(written, QFileInfo(path).size());
        const JournalRead r = readJournal(path);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        // EXPECT_TRUE with == reports only the message on a mismatch, not the texts, which for the
        // large line hold three million units.
        EXPECT_TRUE(r.content.text == c.text) << "the text differs";
        EXPECT_EQ(r.content.text.size(), c.text.size());
        EXPECT_TRUE(r.content.header.fileName == c.fileName);
        EXPECT_EQ(r.content.header.encoding, c.encoding);
        EXPECT_EQ(r.content.header.caret, h.caret);
        EXPECT_EQ(r.content.header.time, h.time);
    }
}

// Builds 3,000,000 letters cycling a to z and a final line break, 3,000,001 units on one line, so
// the line spans many blocks of kBlock units.
QString largeLine()
{
    QString s;
    s.reserve(3'000'001);
    for (int i = 0; i < 3'000'000; ++i)
        s.append(QChar(char16_t(u'a' + i % 26)));
    return s + u'\n';
}

// The fromUtf16 counts are given because these texts hold NUL or lone surrogates: the surrogate
// case has 10 units (a pair, x, a lone high, y, a lone low, CR LF, z, a lone high) and the NUL
// case 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, JournalRoundTrip,
    ::testing::Values(
        RoundTrip{"empty", QString(), QStringLiteral("ANSI"), QString()},
        RoundTrip{"every break", QStringLiteral("/home/u/a.txt"), QStringLiteral("ANSI"),
                  QStringLiteral("a\r\nb\rc\nd\r\n\r\re\u2028f\u2029")},
        RoundTrip{"surrogates, paired and lone", QStringLiteral("/tmp/x.txt"), QStringLiteral("UTF-8"),
                  QString::fromUtf16(u"\U0001F600x\xD800y\xDC00\r\nz\xDBFF", 10)},
        RoundTrip{"NUL and odd length", QStringLiteral("n.txt"), QStringLiteral("UTF-8 without mark"),
                  QString::fromUtf16(u"a\0b\0c", 5)},
        RoundTrip{"name with bytes that are not UTF-8", fileNameFromNative("/tmp/\xFE\xFF.txt"),
                  QStringLiteral("UTF-8"), QStringLiteral("\u0131\u015f\u011f\r\n")},
        RoundTrip{"mostly CJK, kept as UTF-16", QStringLiteral("/cjk.txt"), QStringLiteral("UTF-16LE"),
                  QString::fromUtf16(u"\u65e5\u672c\u8a9e\r\n\u6f22\u5b57\xDC00\u304b\u306a\n", 11)},
        RoundTrip{"Turkish with breaks", QStringLiteral("/tr.txt"), QStringLiteral("UTF-16BE"),
                  QStringLiteral("\u0131\u015f\u0131k\r\n\u011f\u00fc\u00e7\r\u00d6\n")},
        RoundTrip{"a large line", QStringLiteral("/big.txt"), QStringLiteral("ANSI"), largeLine()}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) {
        // Turns each label into a valid test name: every character that is not a letter or digit,
        // spaces and commas included, becomes an underscore, so "every break" becomes
        // "every_break".
        QString name = QString::fromLatin1(info.param.name);
        for (QChar& c : name)
            if (!c.isLetterOrNumber())
                c = u'_';
        return name.toStdString();
    });

// spoil takes the valid entry's bytes and returns a damaged copy; each case breaks one part of the
// format.
struct Damage {
    const char* name;
    std::function<QByteArray(QByteArray)> spoil;
};

class DamagedJournal : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedJournal, IsRefusedWithAReason)
{
    QTemporaryDir dir;
    // The text is 20 ASCII units, so its one block stores 20 bytes; the offsets below count back
    // from the end over the closing 8 bytes and those 20 bytes into the block's nine opening
    // bytes.
    const TextSnapshot text(QStringLiteral("line one\r\nline two\r\n"));
    const QByteArray good = journalBytes(header(QStringLiteral("/a.txt"), QStringLiteral("ANSI"), 3), text);
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    writeBytes(path, good);
    // Reading the good bytes first shows that a refusal below comes from the damage alone.
    ASSERT_TRUE(readJournal(path).ok) << "the undamaged entry must read";
    writeBytes(path, GetParam().spoil(good));
    const JournalRead r = readJournal(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_TRUE(r.content.text.isEmpty()) << "nothing of a damaged entry is given";
}

// Worked offsets: size − 8 − 20 − 9 is the first of the block's nine opening bytes, size − 8 − 20
// − 8 the second and size − 8 − 20 − 4 the sixth; the values 19 and 21 written there sit one off
// from the 20 units and 20 bytes stored, and cutting those 29 bytes while keeping the closing 8
// leaves no block at all.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedJournal,
    ::testing::Values(
        Damage{"TailCutInTheText", [](QByteArray b) { return b.left(b.size() - 2); }},
        Damage{"HalfWrittenUnit", [](QByteArray b) { return b.left(b.size() - 1); }},
        Damage{"CutInTheHeader", [](QByteArray b) { return b.left(30); }},
        Damage{"Empty", [](QByteArray) { return QByteArray(); }},
        Damage{"ByteChangedInTheText", [](QByteArray b) { b[b.size() - 5] = 'X'; return b; }},
        Damage{"ByteChangedInTheName", [](QByteArray b) { b[46] = 'Q'; return b; }},
        Damage{"NotUtf8InTheText", [](QByteArray b) { b[b.size() - 11] = char(0xFF); return b; }},
        Damage{"ChecksumChanged", [](QByteArray b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 1); return b; }},
        Damage{"BlockFormChanged", [](QByteArray b) { b[b.size() - 8 - 20 - 9] = 0; return b; }},
        Damage{"BlockUnitsChanged", [](QByteArray b) { b[b.size() - 8 - 20 - 8] = 19; return b; }},
        Damage{"BlockBytesChanged", [](QByteArray b) { b[b.size() - 8 - 20 - 4] = 21; return b; }},
        Damage{"LastBlockGone", [](QByteArray b) { return b.left(b.size() - 8 - 20 - 9) + b.right(8); }},
        Damage{"CaretChanged", [](QByteArray b) { b[24] = char(b[24] + 1); return b; }},
        Damage{"TailZeroed", [](QByteArray b) { for (int i = 1; i <= 8; ++i) b[b.size() - i] = 0; return b; }},
        Damage{"BytesAfterTheText", [](QByteArray b) { return b + "xx"; }},
        Damage{"NotAnEntry", [](QByteArray b) { b[0] = 'P'; return b; }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Each text is written alone under one fixed header; textBytes is what it adds to the file beyond
// an entry of the empty text.
struct Form {
    const char* name;
    QString text;
    qint64 textBytes; // as stored, with the nine bytes that open each block
};

class JournalForm : public ::testing::TestWithParam<Form> {};

// The copy takes one byte a unit for ASCII, and never more than UTF-16 would, block by block.
TEST_P(JournalForm, TheCopyTakesTheSmallerForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    const JournalHeader h = header(QStringLiteral("/f.txt"), QStringLiteral("UTF-8"), 0);
    // An entry of the empty text is everything but the text's blocks, so subtracting it leaves the
    // stored text alone; the Ascii case's 9 + 12 shows that the empty text stores no block at all.
    const qint64 frameBytes = journalBytes(h, TextSnapshot(QString())).size();
    ASSERT_TRUE(writeJournal(path, h, TextSnapshot(GetParam().text)).ok);
    EXPECT_EQ(QFileInfo(path).size() - frameBytes, GetParam().textBytes);
    const JournalRead r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.content.text == GetParam().text);
}

// Units a block holds; the two large cases put a block border exactly there.
constexpr qint64 kBlock = 64 * 1024;

// Worked sizes: TwoByteLetters is 7 bytes as UTF-8 against 8 as UTF-16; AllTwoBytesIsStillUtf8 is
// 4 either way and stays UTF-8; the CJK line is 11 as UTF-8 but 10 as UTF-16; the surrogate case
// is 4 for the pair, 3 for each lone surrogate and 1 for each of four letters, 14 against 16; and
// the pair on the border ends the first block at kBlock + 1 units in kBlock + 3 bytes, leaving b
// to open a second block.
INSTANTIATE_TEST_SUITE_P(
    Texts, JournalForm,
    ::testing::Values(Form{"Ascii", QStringLiteral("plain text\r\n"), 9 + 12},
                      Form{"TwoByteLetters", QStringLiteral("\u0131\u015f\u0131k"), 9 + 7},
                      Form{"AllTwoBytesIsStillUtf8", QStringLiteral("\u0131\u015f"), 9 + 4},
                      Form{"ThreeByteLettersKeptAsUtf16", QStringLiteral("\u65e5\u672c\u8a9e\r\n"), 9 + 10},
                      Form{"PairAndLoneSurrogates", QString::fromUtf16(u"\U0001F600ab\xDC00\xD800" u"cd", 8), 9 + 14},
                      Form{"EachBlockItsOwnForm", QString(kBlock, u'a') + QString(kBlock, QChar(0x65e5)),
                           9 + kBlock + 9 + 2 * kBlock},
                      Form{"APairOnABlocksEndStaysWhole",
                           QString(kBlock - 1, u'a') + QString::fromUtf16(u"\U0001F600") + u'b', 9 + kBlock - 1 + 4 + 9 + 1}),
    [](const ::testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

// An entry as the first version wrote it: UTF-16 units, no form or length fields.
const QByteArray kFirstVersionEntry(
    "\x51\x4c\x52\x45\x43\x4f\x56\x0a\x01\x00\x00\x00\x62\x00\x00\x00\x7b\xb2\x32\xf2\x9a\x01\x00\x00\x04"
    "\x00\x00\x00\x00\x00\x00\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x13\x64\x03\x9c\xfc\xa2\x69\x91\x0c\x00"
    "\x00\x00\x2f\x00\x74\x00\x6d\x00\x70\x00\x2f\x00\x6f\x00\x6c\x00\x64\x00\x2e\x00\x74\x00\x78\x00\x74"
    "\x00\x12\x00\x00\x00\x55\x54\x46\x2d\x38\x20\x77\x69\x74\x68\x6f\x75\x74\x20\x6d\x61\x72\x6b\x6f\x00"
    "\x6c\x00\x64\x00\x0d\x00\x0a\x00\x00\xd8\x78\x00\x3d\xd8\x00\xde\x0d\x00",
    118);

// The old entry must read on its own first, and then with a log replayed over it.
TEST(JournalFirstVersion, StillReadsWithItsLog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    writeBytes(path, kFirstVersionEntry);
    const QString text = QString::fromUtf16(u"old\r\n\xD800x\U0001F600\r", 10);
    JournalRead r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.content.text == text);
    EXPECT_EQ(r.content.header.fileName, QStringLiteral("/tmp/old.txt"));
    EXPECT_EQ(r.content.header.encoding, QStringLiteral("UTF-8 without mark"));
    EXPECT_EQ(r.content.header.caret, 4);
    EXPECT_EQ(r.content.header.time, header({}, {}, 0).time);

    // A log only applies to the copy whose sum it opens with; the first-version entry's sum is
    // read little-endian from its bytes at offset 40.
    const quint64 copySum = qFromLittleEndian<quint64>(kFirstVersionEntry.constData() + 40);
    // The one record replaces the CR LF at unit 3 with a lone LF, so the 10 units become 9, and
    // its caret 9 replaces the copy's 4.
    writeBytes(journalLogPath(path), journalLogStart(copySum)
                   + journalLogRecord(header({}, {}, 9), {3, 2, QStringLiteral("\n")}));
    r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.content.text == QString::fromUtf16(u"old\n\xD800x\U0001F600\r", 9));
    EXPECT_EQ(r.content.header.caret, 9);

    // Cutting two bytes drops the last stored unit, and the entry is refused although the log
    // written above still lies beside it.
    writeBytes(path, kFirstVersionEntry.left(kFirstVersionEntry.size() - 2));
    EXPECT_FALSE(readJournal(path).ok) << "a first-version copy cut off is refused";
}

// A line of 100 MB as stored (100,000,000 units, ASCII but for a few letters), in one piece.
TEST(JournalLargeLine, OfAHundredMegabytesReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    // Eleven positions get a letter that takes two bytes in UTF-8: 0 and every 9,999,991 after it,
    // the last at 99,999,910; the final unit then becomes a line break.
    QString line(100'000'000, u'x');
    for (qsizetype i = 0; i < line.size(); i += 9'999'991)
        line[i] = QChar(0x131);
    line[line.size() - 1] = u'\n';
    const JournalHeader h = header(QStringLiteral("/line.txt"), QStringLiteral("UTF-8"), 12345678);
    qint64 written = 0;
    ASSERT_TRUE(writeJournal(path, h, TextSnapshot(line), nullptr, &written).ok);
    EXPECT_EQ(written, QFileInfo(path).size());
    // The bound is 100,100,000 bytes: one byte a unit leaves 100,000 for the 11 extra letter
    // bytes, the header and about 1,526 block openings of nine bytes each.
    EXPECT_LT(written, line.size() + line.size() / 1000) << "one byte a unit, and a little for its blocks";
    const JournalRead r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.content.text == line);
    EXPECT_EQ(r.content.header.caret, 12345678);
}

TEST(RecoveryFolder, IsUnderTheStateHomeAndPrivate)
{
    QTemporaryDir dir;
    // With an absolute XDG_STATE_HOME the recovery folder lies directly under it.
    const ScopedEnv state("XDG_STATE_HOME", dir.path());
    EXPECT_EQ(recoveryFolder(), dir.path() + QStringLiteral("/quillory/recovery"));
    {
        // A relative XDG_STATE_HOME is not used; the folder falls back to .local/state under HOME.
        const ScopedEnv relative("XDG_STATE_HOME", QStringLiteral("relative/state"));
        const ScopedEnv home("HOME", dir.path());
        EXPECT_EQ(recoveryFolder(), dir.path() + QStringLiteral("/.local/state/quillory/recovery"));
    }
    // A folder that exists with a wider mode is made private too.
    ASSERT_TRUE(QDir().mkpath(recoveryFolder()));
    ASSERT_EQ(::chmod(nativeFileName(recoveryFolder()).constData(), 0755), 0);
    // An empty string means success, and the call narrows the existing 0755 folder to 0700.
    EXPECT_EQ(makePrivateFolder(recoveryFolder()), QString());
    EXPECT_EQ(modeOf(recoveryFolder()), 0700);

    const QString entry = journalEntryPath(recoveryFolder(), ownJournalId());
    // A umask of 022 leaves read bits for group and others, so finding 0600 after both writes
    // shows the entry's mode does not rest on the umask; the mask is restored before any ASSERT
    // can return early.
    const mode_t oldMask = ::umask(022);
    const WriteOutcome first = writeJournal(entry, header({}, QStringLiteral("ANSI"), 0), TextSnapshot(QStringLiteral("a")));
    const WriteOutcome again = writeJournal(entry, header({}, QStringLiteral("ANSI"), 0), TextSnapshot(QStringLiteral("ab")));
    ::umask(oldMask);
    ASSERT_TRUE(first.ok && again.ok);
    EXPECT_EQ(modeOf(entry), 0600) << "written anew and replaced, the entry stays private";
    EXPECT_EQ(QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(entry).fileName()})
        << "a temporary file was left behind";
}

TEST(RecoveryFolder, ThatCannotBeMadeSaysWhy)
{
    QTemporaryDir dir;
    const QString file = writeBytes(dir, "plain", "x");
    // A plain file stands where a parent folder is needed, so the folder cannot be made and the
    // reason returned is not empty.
    EXPECT_FALSE(makePrivateFolder(file + QStringLiteral("/recovery")).isEmpty());
}

TEST(JournalLock, TellsARunningOwnerFromADeadOne)
{
    QTemporaryDir dir;
    // The lock lies beside the entry, named by the entry's id followed by .lock.
    const QString lockPath = journalLockPath(journalEntryPath(dir.path(), QStringLiteral("7-1")));
    EXPECT_EQ(lockPath, dir.filePath(QStringLiteral("7-1.lock")));
    JournalLock owner = JournalLock::tryTake(lockPath);
    ASSERT_TRUE(owner.held());
    // A second take fails even from the same process while the first lock is held.
    EXPECT_FALSE(JournalLock::tryTake(lockPath).held()) << "another editor must not take a running one's entry";
    owner.release();
    EXPECT_TRUE(JournalLock::tryTake(lockPath).held()) << "the owner's lock goes with it";
    // The lock file is created private, as entries are.
    EXPECT_EQ(modeOf(lockPath), 0600);
}

TEST(JournalId, NamesTheProcessAndItsStart)
{
    const QString id = ownJournalId();
    // The id starts with the process id and a dash, repeats on later calls and has more after the
    // dash, which keeps entries apart when a pid is reused.
    EXPECT_TRUE(id.startsWith(QString::number(::getpid()) + u'-')) << id.toStdString();
    EXPECT_EQ(id, ownJournalId());
    EXPECT_GT(id.size(), QString::number(::getpid()).size() + 1);
}

// Collects the writer's reports.
struct Reports {
    // Guards both counters, since the callback may be called from any thread.
    std::mutex mutex;
    QStringList failures;
    int successes = 0;
    // Gives a callback that counts an empty text as a success and keeps any other text as a
    // failure; it captures this, so the Reports must outlive every writer given it, as the tests
    // arrange by declaring it first.
    RecoveryWriter::Report fn()
    {
        return [this](const QString& failure) {
            const std::lock_guard<std::mutex> guard(mutex);
            if (failure.isEmpty())
                ++successes;
            else
                failures.append(failure);
        };
    }
};

TEST(RecoveryWriter, TwoEditorsKeepTheirEntriesApart)
{
    QTemporaryDir dir;
    Reports reports;
    const QString a = journalEntryPath(dir.path(), QStringLiteral("100-5"));
    const QString b = journalEntryPath(dir.path(), QStringLiteral("100-9")); // the same pid, reused
    {
        RecoveryWriter first(a, reports.fn());
        RecoveryWriter second(b, reports.fn());
        first.write(TextSnapshot(QStringLiteral("first's text")), header(QStringLiteral("/one.txt"), QStringLiteral("ANSI"), 1));
        second.write(TextSnapshot(QStringLiteral("second's text")), header(QString(), QStringLiteral("UTF-8"), 2));
        first.waitIdle();
        second.waitIdle();
        EXPECT_EQ(readJournal(a).content.text, QStringLiteral("first's text"));
        EXPECT_EQ(readJournal(b).content.text, QStringLiteral("second's text"));
        // Exactly two entries: the writers share the folder without touching each other's files.
        EXPECT_EQ(journalEntries(dir.path()).size(), 2);
        second.remove();
        second.waitIdle();
        EXPECT_FALSE(QFileInfo::exists(b));
        EXPECT_EQ(readJournal(a).content.text, QStringLiteral("first's text")) << "removing one took the other's";
    }
    // Two writes and a removal bring exactly two successes and no failure.
    EXPECT_EQ(reports.successes, 2);
    EXPECT_TRUE(reports.failures.isEmpty());
}

TEST(RecoveryWriter, WritesTheNewestTextAndRemovesInOrder)
{
    QTemporaryDir dir;
    const QString entry = journalEntryPath(dir.path(), QStringLiteral("1-1"));
    // An empty Report: the writer runs with no callback.
    RecoveryWriter writer(entry, {});
    // Fifty writes are queued without waiting; writesDone is only bounded by 50, so waiting writes
    // may be skipped, but the text on disk must be the last one, 49.
    for (int i = 0; i < 50; ++i)
        writer.write(TextSnapshot(QString::number(i)), header(QString(), QStringLiteral("ANSI"), i));
    writer.waitIdle();
    EXPECT_EQ(readJournal(entry).content.text, QStringLiteral("49"));
    EXPECT_LE(writer.writesDone(), 50);
    // A write and then a removal asked without waiting: the removal, asked last, decides, and a
    // later write makes the entry again.
    writer.write(TextSnapshot(QStringLiteral("later")), header(QString(), QStringLiteral("ANSI"), 0));
    writer.remove();
    writer.waitIdle();
    EXPECT_FALSE(QFileInfo::exists(entry)) << "a removal asked after a write must win";
    writer.write(TextSnapshot(QStringLiteral("again")), header(QString(), QStringLiteral("ANSI"), 0));
    writer.waitIdle();
    EXPECT_EQ(readJournal(entry).content.text, QStringLiteral("again"));
}

TEST(RecoveryWriter, AdoptsADeadEditorsEntry)
{
    QTemporaryDir dir;
    const QString dead = journalEntryPath(dir.path(), QStringLiteral("5-5"));
    const QString own = journalEntryPath(dir.path(), QStringLiteral("6-6"));
    ASSERT_TRUE(writeJournal(dead, header(QStringLiteral("/d.txt"), QStringLiteral("ANSI"), 0), TextSnapshot(QStringLiteral("left over"))).ok);
    // The test takes the dead editor's lock itself and hands it to adopt by move.
    JournalLock lock = JournalLock::tryTake(journalLockPath(dead));
    ASSERT_TRUE(lock.held());
    RecoveryWriter writer(own, {});
    // Adopting moves the dead entry's text to the writer's own path and removes the dead entry and
    // its lock file.
    writer.adopt(dead, std::move(lock));
    writer.waitIdle();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(journalLockPath(dead)));
    EXPECT_EQ(readJournal(own).content.text, QStringLiteral("left over"));
}

TEST(RecoveryWriter, AFullDiskIsReportedAndKeepsTheLastEntry)
{
    QTemporaryDir dir;
    Reports reports;
    const QString entry = journalEntryPath(dir.path(), QStringLiteral("1-1"));
    RecoveryWriter writer(entry, reports.fn());
    writer.write(TextSnapshot(QStringLiteral("kept")), header(QString(), QStringLiteral("ANSI"), 0));
    writer.waitIdle();
    {
        // Within this scope full.active() must hold, and the 10,000-unit text of one byte a unit
        // needs far more than the 1024 given.
        const FileSizeLimit full(1024);
        ASSERT_TRUE(full.active());
        writer.write(TextSnapshot(QString(10000, u'n')), header(QString(), QStringLiteral("ANSI"), 0));
        writer.waitIdle();
    }
    // The first write succeeded and the one under the limit failed once; the earlier entry stays
    // whole and no temporary file remains beside it.
    EXPECT_EQ(reports.successes, 1);
    ASSERT_EQ(reports.failures.size(), 1);
    EXPECT_EQ(readJournal(entry).content.text, QStringLiteral("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(entry).fileName()});
}

// Edits applied one after another to a text, and the log that records them.
struct Edits {
    const char* name;
    QString start;
    std::vector<JournalEdit> edits;
};

// Applies the first count edits in order, each replacing removed units at position with inserted,
// so every position refers to the text as already edited.
QString applied(QString text, const std::vector<JournalEdit>& edits, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        text.replace(edits[i].position, edits[i].removed, edits[i].inserted);
    return text;
}

// Writes the copy of c.start at path and gives the log of c.edits after it; record i holds
// caret 100 + i and a time i + 1 seconds after the copy's.
QByteArray writeCopyAndLog(const QString& path, const Edits& c)
{
    // The sixth argument receives the copy's sum, which opens the log so readJournal can tell the
    // log belongs to this copy.
    quint64 sum = 0;
    EXPECT_TRUE(writeJournal(path, header(QStringLiteral("/e.txt"), QStringLiteral("UTF-8"), 1), TextSnapshot(c.start),
                             nullptr, nullptr, &sum)
                    .ok);
    QByteArray log = journalLogStart(sum);
    for (size_t i = 0; i < c.edits.size(); ++i) {
        JournalHeader h = header(QStringLiteral("/e.txt"), QStringLiteral("UTF-8"), qint64(100 + i));
        h.time = h.time.addSecs(qint64(i) + 1);
        log += journalLogRecord(h, c.edits[i]);
    }
    return log;
}

// Positions count in the text as edited so far: in InsertAtStartAndEnd "middle" becomes "<middle"
// and 7 is its end, giving "<middle>"; RemoveAcrossABreak removes "e\r\n" and then puts "\n" in
// front. Every case has at least two edits, which the torn-record test needs.
const std::vector<Edits> kEdits = {
    {"InsertAtStartAndEnd", QStringLiteral("middle"), {{0, 0, QStringLiteral("<")}, {7, 0, QStringLiteral(">")}}},
    {"RemoveAcrossABreak", QStringLiteral("one\r\ntwo\r\n"), {{2, 3, {}}, {0, 0, QStringLiteral("\n")}}},
    {"ReplaceWithSurrogatesAndNul", QStringLiteral("abc"),
     {{1, 1, QString::fromUtf16(u"\U0001F600\0\xD800", 4)}, {0, 1, {}}}},
    {"EverythingRemovedAndTypedAgain", QStringLiteral("gone"),
     {{0, 4, {}}, {0, 0, QStringLiteral("new")}, {3, 0, QStringLiteral("\r")}}},
};

class JournalLog : public ::testing::TestWithParam<Edits> {};

TEST_P(JournalLog, CopyAndLogReadBackAsTheEditedText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    const Edits& c = GetParam();
    writeBytes(journalLogPath(path), writeCopyAndLog(path, c));
    const JournalRead r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.content.text == applied(c.start, c.edits, c.edits.size()));
    // The header read back is the last record's: caret 100 + n − 1 and a time n seconds after the
    // base.
    EXPECT_EQ(r.content.header.caret, qint64(100 + c.edits.size() - 1)) << "the last record's caret";
    EXPECT_EQ(r.content.header.time, header({}, {}, 0).time.addSecs(qint64(c.edits.size())));
    EXPECT_EQ(r.content.header.fileName, QStringLiteral("/e.txt"));
}

// However the last record was torn, everything before it is recovered.
TEST_P(JournalLog, ATornLastRecordRecoversTheRecordsBeforeIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    const Edits& c = GetParam();
    const QByteArray log = writeCopyAndLog(path, c);
    // The last record's length comes from encoding the same edit with a plain header; the record
    // starts at last, and its first four bytes end at last + 4.
    const qsizetype last = log.size() - journalLogRecord(header({}, {}, 0), c.edits.back()).size();
    const QString before = applied(c.start, c.edits, c.edits.size() - 1);
    QByteArray changed = log;
    // Flips one bit of the last record's 21st byte so its bytes no longer match.
    changed[last + 20] = char(changed[last + 20] ^ 1);
    const std::vector<std::pair<const char*, QByteArray>> torn = {
        {"last byte missing", log.left(log.size() - 1)},
        {"cut in its checksum", log.left(last + 5)},
        {"only its length", log.left(last + 4)},
        {"zeroed tail", log.left(log.size() - 8) + QByteArray(8, '\0')},
        {"a changed byte", changed},
    };
    for (const auto& [what, bytes] : torn) {
        writeBytes(journalLogPath(path), bytes);
        const JournalRead r = readJournal(path);
        ASSERT_TRUE(r.ok) << what << ": " << r.reason.toStdString();
        EXPECT_TRUE(r.content.text == before) << what;
        // The caret falls back to the record before the last, 100 + n − 2; with at least two edits
        // this is a record's caret and not the copy's 1.
        EXPECT_EQ(r.content.header.caret, qint64(100 + c.edits.size() - 2)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalLog, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edits>& info) { return std::string(info.param.name); });

TEST(JournalLogDamage, AnEditThatDoesNotFitRefusesTheEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    // After the first edit "zabcd" has 5 units: position 5 would be its end, so 6 lies past it,
    // and removing 3 from 3 would reach unit 6.
    const std::vector<std::pair<const char*, JournalEdit>> wrong = {
        {"position past the end", {6, 0, QStringLiteral("x")}},
        {"removal past the end", {3, 3, {}}},
        {"negative position", {-1, 0, QStringLiteral("x")}},
        {"negative removal", {0, -2, {}}},
    };
    for (const auto& [what, edit] : wrong) {
        // "abcd" becomes "zabcd" first: 5 units.
        writeBytes(journalLogPath(path), writeCopyAndLog(path, {what, QStringLiteral("abcd"), {{0, 0, QStringLiteral("z")}, edit}}));
        const JournalRead r = readJournal(path);
        EXPECT_FALSE(r.ok) << what;
        EXPECT_FALSE(r.reason.isEmpty()) << what;
        EXPECT_TRUE(r.content.text.isEmpty()) << what << ": nothing of a damaged entry is given";
    }
}

TEST(JournalLogDamage, ALogOfAnotherCopyIsIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlr"));
    // The old log turns "old copy" into "edited copy".
    writeBytes(journalLogPath(path), writeCopyAndLog(path, {"old", QStringLiteral("old copy"), {{0, 3, QStringLiteral("edited")}}}));
    ASSERT_EQ(readJournal(path).content.text, QStringLiteral("edited copy"));
    // A crash after the new copy went in and before the old log went out.
    ASSERT_TRUE(writeJournal(path, header({}, QStringLiteral("ANSI"), 0), TextSnapshot(QStringLiteral("new copy"))).ok);
    // The new copy's sum differs from the one the old log opens with, so the log is skipped and
    // the new copy reads alone.
    const JournalRead r = readJournal(path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.content.text, QStringLiteral("new copy"));
}

TEST(RecoveryWriter, LogsEditsUntilTheLogOutgrowsAQuarterOfTheCopy)
{
    QTemporaryDir dir;
    const QString entry = journalEntryPath(dir.path(), QStringLiteral("1-1"));
    const QString log = journalLogPath(entry);
    RecoveryWriter writer(entry, {});
    const JournalHeader h = header(QStringLiteral("/w.txt"), QStringLiteral("ANSI"), 0);
    // A copy (one byte a unit) over four times the smallest log kept, so the quarter decides.
    QString text(RecoveryWriter::kLogFloorBytes * 8, u'a');
    writer.write(TextSnapshot(text), h, {});
    writer.waitIdle();
    ASSERT_EQ(writer.copiesDone(), 1) << "no copy yet: the first write copies the text";
    EXPECT_FALSE(QFileInfo::exists(log));
    const qint64 copyBytes = QFileInfo(entry).size();

    // Edits of 1,000 units: each record takes about 2 KB.
    int edits = 0;
    // Loops until the writer makes its second copy; while one copy stands, each edit must read
    // back through the log and the log must stay within a quarter of the copy's bytes.
    while (writer.copiesDone() == 1) {
        // Each edit replaces one unit at a moving position with 1,000 of a letter cycling from b
        // to u, so the text stays one byte a unit.
        const JournalEdit edit{qint64(edits), 1, QString(1000, QChar(u'b' + edits % 20))};
        text.replace(edit.position, edit.removed, edit.inserted);
        writer.write(TextSnapshot(text), h, {edit});
        writer.waitIdle();
        ++edits;
        const JournalRead r = readJournal(entry);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        ASSERT_TRUE(r.content.text == text) << "after edit " << edits;
        if (writer.copiesDone() == 1) {
            ASSERT_LE(QFileInfo(log).size(), copyBytes / 4);
        }
        // Bounds the loop so a writer that never copies again fails instead of running on.
        ASSERT_LT(edits, 1000);
    }
    EXPECT_GT(edits, 10) << "edits were logged before a new copy";
    EXPECT_FALSE(QFileInfo::exists(log)) << "the new copy's log starts empty";
    // Edits not known (a whole-document replacement): a whole copy.
    writer.write(TextSnapshot(QStringLiteral("replaced")), h);
    writer.waitIdle();
    // Three copies: the first write, the one the log's growth forced, and this one without edits.
    EXPECT_EQ(writer.copiesDone(), 3);
    EXPECT_EQ(readJournal(entry).content.text, QStringLiteral("replaced"));
}

TEST(RecoveryWriter, WaitingWritesJoinTheirEdits)
{
    QTemporaryDir dir;
    const QString entry = journalEntryPath(dir.path(), QStringLiteral("1-1"));
    RecoveryWriter writer(entry, {});
    const JournalHeader h = header({}, QStringLiteral("ANSI"), 0);
    writer.write(TextSnapshot(QStringLiteral("x")), h);
    writer.waitIdle();
    // The first write made the writer wait three times its length: these queue up.
    QString text = QStringLiteral("x");
    // Thirty appends queued while the writer waits, each with its own edit so they can join in the
    // log.
    for (int i = 0; i < 30; ++i) {
        const JournalEdit edit{text.size(), 0, QString::number(i)};
        text += edit.inserted;
        writer.write(TextSnapshot(text), h, {edit});
    }
    writer.waitIdle();
    // Only the first write made a copy: all thirty edits went to the log, and replaying them gives
    // the full text.
    EXPECT_EQ(writer.copiesDone(), 1);
    EXPECT_TRUE(QFileInfo::exists(journalLogPath(entry)));
    EXPECT_EQ(readJournal(entry).content.text, text);
}

} // namespace
