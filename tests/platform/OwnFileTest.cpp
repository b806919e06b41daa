/*
 * Checks that writeOwnFile stores text in the given code page when every character fits and as
 * UTF-8 behind a byte-order mark when it does not, that readDocumentFile turns either form back
 * into the same text, and that a write into a missing folder fails with an error naming the file.
 */
#include "support/TestFiles.h"
#include "core/Error.h"
#include "platform/DocumentFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace ql;

namespace {

TEST(OwnFile, WrittenInTheCodePageWhenItFitsElseAsUtf8WithMark)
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        writeOwnFile(path, c.text, turkish);
        EXPECT_EQ(readBytes(path), c.bytes);
        EXPECT_EQ(readDocumentFile(path, turkish), c.text);
    }
}

TEST(OwnFile, FailureSaysWhy)
{
    QTemporaryDir dir;
    // The folder nowhere is never made, so the file inside it cannot be created.
    const QString missing = dir.filePath(QStringLiteral("nowhere/own.txt"));
    try {
        writeOwnFile(missing, u"x", CodePage::byNumber(1252));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(missing))) << e.what();
    }
}

} // namespace
