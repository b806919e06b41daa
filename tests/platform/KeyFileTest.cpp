// A key read back from its file is the key written: every unit counts.
#include "support/TestFiles.h"
#include "platform/KeyFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(KeyFile, RoundTripOnRealFiles)
{
    QTemporaryDir dir;
    const CodePage ansi = CodePage::byNumber(1252);
    const QString path = dir.filePath(QStringLiteral("k.key"));
    const struct {
        const char* name;
        QString key;
        QByteArray bytes; // what the file must hold
    } cases[] = {
        {"fits the code page", QStringLiteral("caf\u00e9 key"), QByteArray("caf\xE9 key")},
        {"final line break stays, none added", QStringLiteral("two\r\nlines\r\n"), QByteArray("two\r\nlines\r\n")},
        {"outside the code page: UTF-8 with a mark", QStringLiteral("a\u011f\r\nb"),
         QByteArray("\xEF\xBB\xBF" "a\xC4\x9F\r\nb")},
        {"blanks and NUL count", QStringLiteral(" \t") + QChar(0) + QStringLiteral(" "), QByteArray(" \t\0 ", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeKeyFile(path, c.key, ansi);
        EXPECT_EQ(readBytes(path), c.bytes);
        EXPECT_EQ(readKeyFile(path, ansi), c.key);
    }
    // A file written elsewhere with lone breaks gives a key with CR LF pairs.
    writeBytes(path, "a\rb\nc\n");
    EXPECT_EQ(readKeyFile(path, ansi), QStringLiteral("a\r\nb\r\nc\r\n"));
}
