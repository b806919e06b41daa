// A save ended before it finished leaves nothing beside the document: SIGINT and SIGTERM
// remove the temporary file at once; what a harder end (SIGKILL) leaves is removed by the
// next save of the same file, unless another process still holds it locked.
#include "platform/DocumentFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ql;

namespace {

const CodePage kAnsi = CodePage::byNumber(1252);

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The same as one line, for comparing with a readable message.
std::string listing(const QString& folder) { return entries(folder).join(u' ').toStdString(); }

// Sets a file's times an hour back: left by a save of an earlier session.
void makeOld(const QString& path)
{
    const struct timespec hourAgo = {std::time(nullptr) - 3600, 0};
    const struct timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A child process that saves a large document into path and, half way through, tells the
// parent and waits; the parent ends it with a signal.
class SavingChild {
public:
    SavingChild(const QString& path, const QString& text)
    {
        if (::pipe(m_ready) != 0 || ::pipe(m_hold) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_ready[0]);
            ::close(m_hold[1]);
            // As from a terminal, whatever the test runner ignores.
            for (int sig : {SIGINT, SIGTERM}) {
                struct sigaction old {};
                if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                    std::signal(sig, SIG_DFL);
            }
            bool told = false;
            const Progress progress([&](qint64 done, qint64 total) {
                if (told || done < total / 2)
                    return;
                told = true;
                const char byte = 'r';
                if (::write(m_ready[1], &byte, 1) != 1)
                    ::_exit(5);
                char none = 0;
                while (::read(m_hold[0], &none, 1) != 0) {
                }
                ::_exit(6); // the parent let go without a signal
            });
            try {
                writeDocumentFile(path, text, TextEncoding::Utf8, kAnsi, &progress);
            } catch (...) {
                ::_exit(4);
            }
            ::_exit(3); // finished without being stopped
        }
        ::close(m_ready[1]);
        ::close(m_hold[0]);
    }
    ~SavingChild()
    {
        ::close(m_ready[0]);
        ::close(m_hold[1]);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Waits until the child is half way through its save.
    bool waitUntilHalfWritten()
    {
        char byte = 0;
        return m_pid > 0 && ::read(m_ready[0], &byte, 1) == 1;
    }
    // Sends sig and gives the wait status.
    int end(int sig)
    {
        ::kill(m_pid, sig);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        return status;
    }

private:
    int m_ready[2] = {-1, -1};
    int m_hold[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// A child saves 32 MB over doc (the only file of its folder) and is ended by sig half way:
// the partial copy is there, and the child ends by the signal.
void saveEndedBy(int sig, const QString& doc)
{
    const QString folder = QFileInfo(doc).absolutePath();
    SavingChild child(doc, QString(32 << 20, QLatin1Char('x')));
    ASSERT_TRUE(child.waitUntilHalfWritten());
    const QStringList during = entries(folder);
    ASSERT_EQ(during.size(), 2) << listing(folder);
    EXPECT_TRUE(during[0].startsWith(QStringLiteral(".doc.txt.new-"))) << during[0].toStdString();
    EXPECT_GE(QFileInfo(QDir(folder).filePath(during[0])).size(), 16 << 20);
    const int status = child.end(sig);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
}

class SaveEndedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(SaveEndedBySignal, LeavesOnlyTheWholeOldDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = writeBytes(dir, "doc.txt", "the old text\r\n");
    ASSERT_NO_FATAL_FAILURE(saveEndedBy(GetParam(), doc));
    EXPECT_EQ(listing(dir.path()), "doc.txt");
    EXPECT_EQ(readBytes(doc), QByteArray("the old text\r\n"));
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, SaveEndedBySignal, ::testing::Values(SIGINT, SIGTERM));

// SIGKILL leaves the partial copy; the next save of the document removes it, together with
// other stale copies of the same document, and keeps what is not one.
TEST(StaleSaveCopies, RemovedByTheNextSaveOfTheSameDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = writeBytes(dir, "doc.txt", "old\r\n");
    ASSERT_NO_FATAL_FAILURE(saveEndedBy(SIGKILL, doc));
    const QStringList left = entries(dir.path());
    ASSERT_EQ(left.size(), 2) << listing(dir.path());
    // Saved again an hour later (a copy written seconds ago may be one another save has
    // made and not locked yet).
    makeOld(dir.filePath(left[0]));
    const QString older = writeBytes(dir, ".doc.txt.new-Ab12Cd", "an earlier crash");
    makeOld(older);
    // Not stale copies of this document: kept.
    const QStringList kept = {QStringLiteral(".doc.txt.new-ab"), QStringLiteral(".doc.txt.new-abc!ef"),
                              QStringLiteral(".doc.txt.backup-Ab12Cd"), QStringLiteral(".other.txt.new-Ab12Cd"),
                              QStringLiteral("doc.txt.new-Ab12Cd")};
    for (const QString& name : kept) {
        writeBytes(dir.filePath(name), "keep");
        makeOld(dir.filePath(name));
    }

    writeDocumentFile(doc, u"new\r\n", TextEncoding::Ansi, kAnsi);
    EXPECT_EQ(readBytes(doc), QByteArray("new\r\n"));
    QStringList expected = kept;
    expected << QStringLiteral("doc.txt");
    expected.sort();
    EXPECT_EQ(listing(dir.path()), expected.join(u' ').toStdString());
}

// A copy another process holds locked belongs to a save still running there: kept, however
// old it looks; once the lock is gone, the next save removes it.
TEST(StaleSaveCopies, OneLockedByAnotherProcessIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = writeBytes(dir, "doc.txt", "old\r\n");
    const QString copy = writeBytes(dir, ".doc.txt.new-Xy34Zw", "being written");
    makeOld(copy);

    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(QFile::encodeName(copy).constData(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(3);
        const char byte = 'l';
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(4);
        ::close(hold[1]);
        char none = 0;
        while (::read(hold[0], &none, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    writeDocumentFile(doc, u"new\r\n", TextEncoding::Ansi, kAnsi);
    EXPECT_EQ(readBytes(copy), QByteArray("being written"));

    ::close(hold[1]); // the other process lets go and ends
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ::close(ready[0]);
    writeDocumentFile(doc, u"newer\r\n", TextEncoding::Ansi, kAnsi);
    EXPECT_EQ(listing(dir.path()), "doc.txt");
    EXPECT_EQ(readBytes(doc), QByteArray("newer\r\n"));
}

} // namespace
