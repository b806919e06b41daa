// Writing our files: a full disk, special files, owners, modes and hard links; reading only
// what fits; file names by their bytes.
#include "support/TestFiles.h"
#include "core/Error.h"
#include "platform/DocumentFile.h"
#include "platform/FileAccess.h"
#include "platform/IniFile.h"
#include "platform/KeyFile.h"
#include "support/CaseTables.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ql;

namespace {

// The code page passed to every reader and writer in this file; the texts written here are all
// ASCII.
const CodePage kAnsi = CodePage::byNumber(1252);

// Calls stat on the path's bytes from QFile::encodeName. A failed call is recorded as a test
// failure and the zeroed struct is returned.
struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Every entry of the folder by its bytes (Qt's listing skips names that are not UTF-8).
QStringList namesIn(const QTemporaryDir& dir)
{
    QStringList names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.append(fileNameFromNative(e->d_name));
        ::closedir(d);
    }
    return names;
}

// Runs f in a child process under the user and group `id` (the parent must be root) and
// gives back what f returned.
QString inChildAs(uid_t id, const std::function<QString()>& f)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // setgroups runs first, while the process is still root, then setgid before setuid, since
        // after setuid the group can no longer be changed. Any failure exits with 3.
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
            ::_exit(3);
        const QByteArray out = f().toUtf8();
        // The child leaves with _exit, giving 4 if the result was not written whole.
        const ssize_t w = ::write(fds[1], out.constData(), size_t(out.size()));
        ::_exit(w == out.size() ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    // Reads until end of file, which comes once the child exits. The parent closed its own write
    // end above; otherwise read would never see end of file.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal or any exit code but 0 gives a text naming the status, so the caller's comparison
    // fails with it shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("(child failed: %1)").arg(status);
    return QString::fromUtf8(out);
}

// Used both as a user id and as a group id; the tests that need it run only as root.
const uid_t kNobody = 65534;

// ---- a full disk: every writer of ours ---------------------------------------------------

struct Writer {
    // One way of saving, together with the start of the message it gives when a write to the path
    // fails.
    const char* name;
    std::function<void(const QString& path, const QString& text)> write;
    std::function<QString(const QString& path)> messageStart;
};

QString cannotCreate(const QString& path) { return QStringLiteral("Cannot create file \"%1\". ").arg(path); }

// Three writers report "Cannot create file" and the settings writer reports "Unable to write to";
// each must keep the old file when the write fails.
const Writer kWriters[] = {
    {"document",
     [](const QString& p, const QString& t) { writeDocumentFile(p, t, TextEncoding::Utf8Bom, kAnsi); },
     cannotCreate},
    {"own file (template, CSV)", [](const QString& p, const QString& t) { writeOwnFile(p, t, kAnsi); },
     cannotCreate},
    {"key file", [](const QString& p, const QString& t) { writeKeyFile(p, t, kAnsi); }, cannotCreate},
    {"settings",
     [](const QString& p, const QString& t) {
         // Writes one key whose value is the text, so a long text makes a long file.
         IniFile(p, kAnsi).WriteString(QStringLiteral("Settings"), QStringLiteral("Fontname"), t);
     },
     [](const QString& p) { return QStringLiteral("Unable to write to ") + p; }},
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class FullDisk : public ::testing::TestWithParam<Writer> {};

TEST_P(FullDisk, TheOldFileStaysAndTheFailureIsSaid)
{
    const Writer& w = GetParam();
    const QByteArray old("[Settings]\r\nFontname=old\r\n");
    // Every writer's output, 3000 bytes of text or more, is far past the 1024-byte limit set
    // below.
    const QString text(3000, QLatin1Char('x')); // far past the limit below
    struct Case {
        const char* name;
        bool secondLink;
    };
    // The second case gives the file a second hard link, other.txt. It must keep the old bytes on
    // failure and match the new ones after success.
    for (const Case c : {Case{"one name", false}, Case{"two hard links", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.txt"));
        writeBytes(path, old);
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        if (c.secondLink) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        }
        QString message;
        {
            // The limit lasts only for this block, so the second write below runs without it.
            FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.active());
            message = errorOf([&] { w.write(path, text); });
        }
        EXPECT_TRUE(message.startsWith(w.messageStart(path))) << message.toStdString();
        EXPECT_EQ(readBytes(path), old);
        if (c.secondLink) {
            EXPECT_EQ(readBytes(other), old);
        }
        // No temporary file or backup copy is left behind.
        EXPECT_EQ(namesIn(dir).size(), c.secondLink ? 2 : 1) << namesIn(dir).join(u' ').toStdString();

        // With room, the same write goes through.
        w.write(path, text);
        // contains, not equality: some writers add framing of their own, such as the mark or a
        // section line.
        EXPECT_TRUE(readBytes(path).contains(text.toLatin1()));
        if (c.secondLink) {
            // After a successful save, both names must still show the same bytes.
            EXPECT_EQ(readBytes(other), readBytes(path));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             // Names each test by the writer's name up to its first space, then
                             // its index, so no two names clash: "own file (template, CSV)" at
                             // index 1 gives own1.
                             std::string n;
                             for (const char* p = info.param.name; *p && *p != ' '; ++p)
                                 n += *p;
                             return n + std::to_string(info.index);
                         });

// ---- owner, group, mode, links -------------------------------------------------------------

TEST(SaveKeeps, TheModeOfTheOldFile)
{
    // 0444 is included: even a file its owner may not write is saved, and must keep its mode.
    for (const mode_t mode : {mode_t(0444), mode_t(0600), mode_t(0640), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        writeBytes(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        writeDocumentFile(path, u"new", TextEncoding::Ansi, kAnsi);
        EXPECT_EQ(readBytes(path), QByteArray("new"));
        // & 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
        EXPECT_EQ(statOf(path).st_mode & 07777, mode);
    }
}

TEST(SaveKeeps, TheUsualModeForANewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.txt"));
    // With umask 022 the expected mode is 0644, that is 0666 less the mask. The old mask is put
    // back right after the save.
    const mode_t mask = ::umask(022);
    writeDocumentFile(path, u"new", TextEncoding::Ansi, kAnsi);
    ::umask(mask);
    EXPECT_EQ(statOf(path).st_mode & 07777, mode_t(0644));
}

TEST(SaveKeeps, BothNamesOfAHardLinkedFileEqual)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    writeBytes(a, "old");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    writeDocumentFile(a, u"new text", TextEncoding::Ansi, kAnsi);
    EXPECT_EQ(readBytes(a), QByteArray("new text"));
    EXPECT_EQ(readBytes(b), QByteArray("new text"));
    // Same inode and a link count of 2: the save kept one file under both names rather than making
    // a new file under one of them.
    EXPECT_EQ(statOf(a).st_ino, statOf(b).st_ino);
    EXPECT_EQ(statOf(a).st_nlink, nlink_t(2));
    EXPECT_EQ(namesIn(dir).size(), 2); // the backup copy is gone
}

TEST(SaveKeeps, TheLinkAndWritesTheFileItNames)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    writeBytes(target, "old");
    // A relative link, resolved against the folder it sits in.
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(link).constData()), 0);
    writeDocumentFile(link, u"new", TextEncoding::Ansi, kAnsi);
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    // The link must still point at target.txt, not be replaced by a regular file.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
}

TEST(SaveKeeps, TheOwnerAndGroupOfAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.txt"));
    writeBytes(path, "old");
    const QByteArray native = QFile::encodeName(path);
    // Owner, group and mode 0600 are all set, so a save that made a new file as root would differ
    // in each of them.
    ASSERT_EQ(::chown(native.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(native.constData(), 0600), 0);
    writeDocumentFile(path, u"new", TextEncoding::Ansi, kAnsi);
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, gid_t(kNobody));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(readBytes(path), QByteArray("new"));
}

TEST(SaveKeeps, TheOwnerItCannotGiveByWritingInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user, made by root";
    // Root's file, writable by all, in a folder all may write: another user saves it.
    QTemporaryDir dir;
    // The folder is writable by all, so the other user could create files in it, but any file it
    // made would be its own, not root's.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("roots.txt"));
    writeBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    // The inode is kept, to show afterwards that the save wrote into the same file.
    const ino_t inode = statOf(path).st_ino;
    const QString result = inChildAs(kNobody, [&] {
        return errorOf([&] { writeDocumentFile(path, u"new by another", TextEncoding::Ansi, kAnsi); });
    });
    // The save must go through without an error in the child.
    EXPECT_EQ(result, QStringLiteral("(no error)"));
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, uid_t(0));
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0666));
    EXPECT_EQ(readBytes(path), QByteArray("new by another"));
    // One name in the folder: no temporary file or copy is left.
    EXPECT_EQ(namesIn(dir).size(), 1);
}

TEST(SaveKeeps, ASettingsFileThatCannotBeReadIsNotRewrittenWithoutItsLines)
{
    // Writable but not readable: a rewrite would hold only the one key.
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray old("[Options]\r\nStatusBar=False\r\n");
    writeBytes(path, old);
    const QByteArray native = QFile::encodeName(path);
    // Only root can give the file to another user. Otherwise the test's own user stays the owner,
    // and mode 0200 already stops it reading.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(native.constData(), kNobody, kNobody), 0);
    }
    // 0200: the owner may write but not read.
    ASSERT_EQ(::chmod(native.constData(), 0200), 0);
    const auto write = [&] {
        return errorOf([&] {
            IniFile(path, kAnsi).WriteString(QStringLiteral("Options"), QStringLiteral("WordWrap"), QStringLiteral("False"));
        });
    };
    // Root reads any file: the write is tried by the file's owner then.
    EXPECT_EQ(root ? inChildAs(kNobody, write) : write(), QStringLiteral("Unable to write to ") + path);
    // Made readable again so the bytes can be checked; they must be unchanged.
    ASSERT_EQ(::chmod(native.constData(), 0600), 0);
    EXPECT_EQ(readBytes(path), old);
}

// ---- targets that are not regular files ------------------------------------------------------

TEST(SpecialTarget, AFifoWithAReaderGetsTheBytesAndStaysAFifo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fifo"));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
    // The reader is there before the save; the text fits in the pipe.
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    writeDocumentFile(path, u"to the pipe", TextEncoding::Ansi, kAnsi);
    // The reader was opened non-blocking, so read returns what the pipe holds rather than waiting;
    // a negative n counts as nothing read.
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), QByteArray("to the pipe"));
    EXPECT_TRUE(S_ISFIFO(statOf(path).st_mode));
    // No other entry: the save wrote into the FIFO and made no file beside it.
    EXPECT_EQ(namesIn(dir).size(), 1);
}

TEST(SpecialTarget, AFifoWithoutAReaderIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // With no reader open, the writer must fail at once, with the message that says so, rather
    // than wait for one.
    const QString message = errorOf([&] { writeOwnFile(path, u"x", kAnsi); });
    EXPECT_EQ(message, cannotCreate(path) + QStringLiteral("Nothing is reading from it (a FIFO or socket)"));
    EXPECT_TRUE(S_ISFIFO(statOf(path).st_mode));
}

TEST(SpecialTarget, ADeviceIsWrittenIntoNotReplaced)
{
    // Root makes a null device of its own, so that nothing outside the test is at stake.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("null"));
    // mknod needs root; without it, the test uses the system's /dev/null.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        path = QStringLiteral("/dev/null");
    const struct stat before = statOf(path);
    ASSERT_TRUE(S_ISCHR(before.st_mode));
    writeDocumentFile(path, u"into the device", TextEncoding::Ansi, kAnsi);
    const struct stat after = statOf(path);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The same device numbers and inode: the node was written into, not replaced by a regular
    // file.
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// ---- a folder that cannot be written -----------------------------------------------------

TEST(ReadOnlyFolder, TheMessageSaysTheFolderCannotBeWritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The outer folder at 0755 lets another user reach locked; locked at 0555 lets no one but root
    // create in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString path = folder + QStringLiteral("/f.txt");
    const auto save = [&] { return errorOf([&] { writeDocumentFile(path, u"x", TextEncoding::Ansi, kAnsi); }); };
    // Root may write anywhere: the save is tried by another user then.
    const QString message = ::geteuid() == 0 ? inChildAs(kNobody, save) : save();
    // The message names the folder and ends with the system's text for EACCES, the error a create
    // there gets.
    EXPECT_EQ(message, cannotCreate(path)
                           + QStringLiteral("The folder \"%1\" is not writable: %2")
                                 .arg(folder, QString::fromLocal8Bit(std::strerror(EACCES))));
    EXPECT_FALSE(QFile::exists(path));
}

// ---- reading only what can be held ----------------------------------------------------------

TEST(Reading, OnlyRegularFilesAndNeverWaits)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0); // no writer: would block
    // /dev/zero never ends and the FIFO would block; both must be refused before any read, with
    // the same message.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(errorOf([&] { readDocumentFile(path, kAnsi); }),
                  QStringLiteral("Cannot open file \"%1\". It is not a regular file (a device, FIFO or "
                                 "socket): only regular files are opened")
                      .arg(path));
    }
}

TEST(Reading, AFileTooLargeForMemoryIsRefusedByNameAndSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.txt"));
    // One byte over readableFileLimit.
    const qint64 size = readableFileLimit() + 1;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size)); // sparse: takes no room
    }
    const QString message = errorOf([&] { readDocumentFile(path, kAnsi); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open file \"%1\". The file is too large to open: %2 bytes")
                                       .arg(path)
                                       .arg(size)))
        << message.toStdString();
    EXPECT_GT(readableFileLimit(), qint64(64) << 20); // room for ordinary documents
}

// ---- names by their bytes -----------------------------------------------------------------

TEST(FileNames, AnyBytesComeBackUnchanged)
{
    const QByteArray cases[] = {
        "plain.txt",
        "caf\xC3\xA9 \xE2\x9C\x93.txt",      // UTF-8
        "caf\xE9.txt",                        // Latin-1: not UTF-8
        "\xFF\xFE\x80 \xC3 \xED\xA0\x80.txt", // stray bytes, a cut sequence, an encoded surrogate
        "\xF0\x9F\x98\x80\xF4\x90\x80\x80",   // a character beyond U+FFFF, then one beyond U+10FFFF
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Each byte string turned into a name and back must give the same bytes, including those
        // that are not UTF-8.
        EXPECT_EQ(nativeFileName(fileNameFromNative(bytes)), bytes);
    }
    // Valid UTF-8 comes out as the ordinary characters.
    EXPECT_EQ(fileNameFromNative("caf\xC3\xA9"), QStringLiteral(u"café"));
}

TEST(FileNames, AFileWhoseNameIsNotUtf8OpensAndSaves)
{
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xE9.txt";
    {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old", 3), 3);
        ::close(fd);
    }
    // The path as the program holds it, built from the name's bytes.
    const QString path = fileNameFromNative(native);
    EXPECT_EQ(readDocumentFile(path, kAnsi), QStringLiteral("old"));
    writeDocumentFile(path, u"new", TextEncoding::Ansi, kAnsi);
    const int fd = ::open(native.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[8] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 3);
    ::close(fd);
    EXPECT_EQ(QByteArray(buffer), QByteArray("new"));
    // The folder holds one entry, with the original bytes: the save wrote under no other name.
    EXPECT_EQ(namesIn(dir), QStringList{fileNameFromNative("caf\xE9.txt")});
    ::unlink(native.constData()); // Qt could not remove it with the folder
}

TEST(FileNames, ANameQtListedIsFoundBackByItsBytes)
{
    QTemporaryDir dir;
    // The folder name is not UTF-8 either, so both parts of the path hold bytes that Qt decodes as
    // replacement characters.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xEF";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray native = folder + "/caf\xE9.txt";
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString asQtShowsIt = QFile::decodeName(native); // what a file dialog returns
    ASSERT_TRUE(asQtShowsIt.contains(QChar::ReplacementCharacter));
    // fileNameFromQt must find the real entries from the name Qt gave and return their exact
    // bytes.
    EXPECT_EQ(nativeFileName(fileNameFromQt(asQtShowsIt)), native);
    // A name without such characters, or one no entry matches, stays as it is.
    const QString plain = dir.filePath(QStringLiteral("new.txt"));
    EXPECT_EQ(fileNameFromQt(plain), plain);
    const QString unknown = dir.filePath(QStringLiteral(u"x\uFFFD.txt"));
    EXPECT_EQ(fileNameFromQt(unknown), unknown);
    ::unlink(native.constData()); // Qt could not remove them with the folder
    ::rmdir(folder.constData());
}

TEST(FileNames, ADroppedUrlGivesTheBytesItEncodes)
{
    const QUrl url(QStringLiteral("file:///tmp/caf%E9%20x.txt"));
    // %E9 and %20 each escape a single byte, and the local file name keeps that raw byte.
    EXPECT_EQ(nativeFileName(localFileOfUrl(url)), QByteArray("/tmp/caf\xE9 x.txt"));
    // A URL that is not a local file gives an empty string.
    EXPECT_EQ(localFileOfUrl(QUrl(QStringLiteral("https://example.org/a.txt"))), QString());
}

} // namespace
