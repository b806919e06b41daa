// Standard output that cannot take the whole document: the run must fail, not report success.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

struct OutputCase {
    const char* name;
    QStringList args;
    qsizetype inputSize;  // bytes of "abc\n" lines on standard input
    bool toDevFull;       // otherwise a file under a size limit
    int exitCode;
    QByteArray error;     // how standard error starts
};

constexpr rlim_t kFileLimit = 64 * 1024;

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputFailure : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFailure, EndsWithTheRightStatus)
{
    const OutputCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString outFile = c.toDevFull ? QStringLiteral("/dev/full") : dir.filePath(QStringLiteral("out.txt"));

    QByteArray input;
    while (input.size() < c.inputSize)
        input += "abc\n";

    QProcess p;
    p.setStandardOutputFile(outFile, QIODevice::Truncate);
    if (!c.toDevFull) {
        // In the child only: a file-size limit as a full disk would be, with the signal that
        // would kill the process ignored, so the write itself fails with EFBIG.
        p.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kFileLimit, kFileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(QStringLiteral(QUILLORY_TEXT_PATH), c.args);
    ASSERT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.startsWith(c.error)) << err.constData();

    if (!c.toDevFull) {
        QFile out(outFile);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray written = out.readAll();
        if (c.exitCode == 0)
            EXPECT_EQ(written, QByteArray(input).replace("\n", "\r\n").toUpper());
        else
            EXPECT_LE(written.size(), qsizetype(kFileLimit));
    }
}

const QByteArray kFull = "Unable to write to standard output. No space left on device\n";
const QByteArray kTooLarge = "Unable to write to standard output. File too large\n";
const QStringList kUpper{QStringLiteral("uppercase")};

INSTANTIATE_TEST_SUITE_P(
    Cli, OutputFailure,
    ::testing::Values(
        // A few bytes sit in the buffer until the last flush; a large output fails mid-way.
        OutputCase{"small_to_dev_full", kUpper, 8, true, 2, kFull},
        OutputCase{"large_to_dev_full", kUpper, 1500 * 1024, true, 2, kFull},
        OutputCase{"help_to_dev_full", {QStringLiteral("--help")}, 0, true, 2, kFull},
        OutputCase{"large_over_file_limit", kUpper, 1500 * 1024, false, 2, kTooLarge},
        OutputCase{"just_over_file_limit", kUpper, 52 * 1024 + 4, false, 2, kTooLarge},
        OutputCase{"under_file_limit", kUpper, 40 * 1024, false, 0, ""}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

} // namespace
