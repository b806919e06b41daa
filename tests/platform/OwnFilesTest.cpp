/*
 * Checks the own-file helpers: writeOwnTextFile stores text in the given code page when every
 * character fits and as UTF-8 behind a byte-order mark when not, readTextFile turns both forms
 * back into the same text, and failures to create or to open a file give errors that begin by
 * naming the file.
 */
#include "core/Error.h"
#include "platform/OwnFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace ql;

namespace {

// Reads a file's whole content; when the file cannot be opened it records a test failure and still
// returns an empty array, so the caller's comparison fails too.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(OwnFiles, TextIsWrittenInTheCodePageWhenItFitsElseAsUtf8WithMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.txt"));
    const CodePage turkish = CodePage::byNumber(1254);
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral(u"Gül\r\nşey"), QByteArray("G\xFCl\r\n\xFE" "ey")},
        {QStringLiteral(u"Gül ✓"), QByteArray("\xEF\xBB\xBFG\xC3\xBCl \xE2\x9C\x93")},
        {QString(), QByteArray()},
    };
    // Every case rewrites the same path, so each write must replace what the case before left; the
    // empty text must leave an empty file with no mark at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        writeOwnTextFile(path, c.text, turkish);
        EXPECT_EQ(bytesOf(path), c.bytes);
        EXPECT_EQ(readTextFile(path, turkish), c.text);
    }
}

TEST(OwnFiles, FailuresCarryThePlatformMessages)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nowhere/own.txt"));
    try {
        writeOwnTextFile(missing, u"x", CodePage::byNumber(1252));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(missing))) << e.what();
    }
    try {
        // The same missing folder makes reading fail as well, this time with an open error rather
        // than a create error.
        readFileBytes(missing);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing))) << e.what();
    }
}

} // namespace
