// Scratch files of the program's own: unique, private, removed when done and when the process
// is ended by SIGINT or SIGTERM.
#include "platform/PrivateTempFile.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace ql;

namespace {

// Points XDG_RUNTIME_DIR at a fresh folder for each test; runtime is declared before env so its
// path exists when env is built, and members go in reverse order, so env restores the variable
// before the folder is removed.
struct PrivateTempFileTest : ::testing::Test {
    QTemporaryDir runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
};

TEST_F(PrivateTempFileTest, UniqueUserOnlyFilesInTheRuntimeFolderRemovedWhenDone)
{
    QString first, second;
    {
        PrivateTempFile a(QStringLiteral("quillory-test-XXXXXX.txt"));
        PrivateTempFile b(QStringLiteral("quillory-test-XXXXXX.txt"));
        EXPECT_TRUE(a.fileName().isEmpty()); // nothing on disk before the first write
        a.write("one");
        b.write("two");
        first = a.fileName();
        second = b.fileName();
        EXPECT_NE(first, second);
        // The file lies directly in the folder XDG_RUNTIME_DIR names.
        EXPECT_EQ(QFileInfo(first).absolutePath(), runtime.path());
        EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QLatin1String("quillory-test-")));
        // No read or write bit for group or others may be set.
        EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFileDevice::Permissions());
        EXPECT_EQ(readBytes(first), QByteArray("one"));
        EXPECT_EQ(readBytes(second), QByteArray("two"));
    }
    // Leaving the scope destroyed both objects, and each took its own file with it.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(PrivateTempFileTest, AWriteReplacesTheWholeContent)
{
    PrivateTempFile f(QStringLiteral("quillory-test-XXXXXX.txt"));
    f.write("a longer first text");
    const QString name = f.fileName();
    // The second, shorter write keeps the same name and leaves nothing of the longer first text
    // behind.
    f.write("short");
    EXPECT_EQ(f.fileName(), name);
    EXPECT_EQ(readBytes(name), QByteArray("short"));
}

class RemovedOnSignal : public PrivateTempFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(RemovedOnSignal, TheFileGoesAndTheProcessEndsByTheSignal)
{
    const int sig = GetParam();
    auto file = std::make_unique<PrivateTempFile>(QStringLiteral("quillory-test-XXXXXX.txt"));
    file->write("saved document");
    const QString name = file->fileName();
    ASSERT_TRUE(QFile::exists(name));
    // The parent's object stays alive until the test ends, so a missing file at the last check can
    // only come from the child's handling of the signal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::raise(sig); // the child holds the same registration; only signal-safe calls follow
        _exit(0);     // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must end by the signal itself rather than by _exit, so removing the file on a
    // signal must not stop the signal from ending the process.
    EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), sig);
    }
    EXPECT_FALSE(QFile::exists(name));
}

// Runs the signal test once for SIGINT and once for SIGTERM.
INSTANTIATE_TEST_SUITE_P(IntAndTerm, RemovedOnSignal, ::testing::Values(SIGINT, SIGTERM));

} // namespace
