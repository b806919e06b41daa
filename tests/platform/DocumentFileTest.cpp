#include "platform/DocumentFile.h"
#include "core/Error.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace ql;

namespace {

const CodePage kTurkish = CodePage::byNumber(1254);

} // namespace

TEST(ReadDocumentFile, DecodesByMarkAndMakesEveryBreakCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"utf-8 mark", QByteArray("\xEF\xBB\xBF" "\xC4\xB1x\ny", 8), QString::fromUtf8("\xC4\xB1x\r\ny")},
        {"mark alone", QByteArray("\xEF\xBB\xBF"), QString()},
        {"empty file", QByteArray(), QString()},
        {"utf-16 le", QByteArray("\xFF\xFE" "a\0\r\0b\0", 8), QStringLiteral("a\r\nb")},
        {"utf-16 be", QByteArray("\xFE\xFF" "\0a\0\n\0\n", 8), QStringLiteral("a\r\n\r\n")},
        {"lf only, no final break", QByteArray("a\nb\n\nc"), QStringLiteral("a\r\nb\r\n\r\nc")},
        {"lone cr and cr lf", QByteArray("a\rb\r\nc\r"), QStringLiteral("a\r\nb\r\nc\r\n")},
        {"no mark, valid utf-8", QByteArray("\xC5\x9F" "a"), QString::fromUtf8("\xC5\x9F" "a")},
        {"no mark, not utf-8: ANSI", QByteArray("\xFE" "a"), QString::fromUtf8("\xC5\x9F" "a")},
        {"NUL kept", QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readDocumentFile(writeBytes(dir, "in.txt", c.bytes), kTurkish), c.text);
    }
}

TEST(ReadDocumentFile, MissingFileAndFolderGiveTheOpenError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    for (const QString& path : {missing, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        try {
            readDocumentFile(path, kTurkish);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(path);
            EXPECT_TRUE(e.text().startsWith(prefix)) << e.what();
            EXPECT_GT(e.text().size(), prefix.size()) << "the system's reason is missing";
        }
    }
}

TEST(WriteDocumentFile, AnsiWithoutMarkAndUtf8WithMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const QString text = QString::fromUtf8("\xC4\x9F\xC3\xBC\r\nx");
    writeDocumentFile(path, text, TextEncoding::Ansi, kTurkish);
    EXPECT_EQ(readBytes(path), QByteArray("\xF0\xFC\r\nx"));
    writeDocumentFile(path, text, TextEncoding::Utf8Bom, kTurkish);
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF\xC4\x9F\xC3\xBC\r\nx"));
    // Reading what was written gives the text back.
    EXPECT_EQ(readDocumentFile(path, kTurkish), text);
    writeDocumentFile(path, QString(), TextEncoding::Utf8Bom, kTurkish);
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF"));
}

TEST(WriteDocumentFile, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, "keep.txt", "old contents");
    // Files may grow to 1 KiB only: writing 100 KiB fails part way, as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        writeDocumentFile(path, QString(100 * 1024, QLatin1Char('n')), TextEncoding::Ansi, kTurkish);
    } catch (const Error& e) {
        message = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path))) << message.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")})
        << "a temporary file was left behind";
}

TEST(WriteDocumentFile, MissingFolderGivesTheCreateError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    try {
        writeDocumentFile(path, QStringLiteral("x"), TextEncoding::Utf8Bom, kTurkish);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(path);
        EXPECT_TRUE(e.text().startsWith(prefix)) << e.what();
        EXPECT_GT(e.text().size(), prefix.size());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DeleteFileIfPresent, RemovesAndIgnoresAbsence)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, "temp002.txt", "x");
    deleteFileIfPresent(path);
    EXPECT_FALSE(QFile::exists(path));
    deleteFileIfPresent(path); // no longer there: nothing happens
    EXPECT_FALSE(QFile::exists(path));
}
