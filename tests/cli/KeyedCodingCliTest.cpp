// code, decode and id-transform through the built quillory-text.
#include "core/CodePage.h"
#include "core/KeyedCoding.h"

#include "CliRunner.h"
#include "support/TestFiles.h"
#include "support/Units.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every run gets --locale en_US ahead of its own arguments, so the expected messages do not depend
// on the locale of the machine running the test.
CliRun runText(const QStringList& args, const QByteArray& input)
{
    return runCli(QStringList{QStringLiteral("--locale"), QStringLiteral("en_US")} + args, input);
}

// Code page 1252, handed to ql::decodeText and ql::encodeText as the ANSI page; the key-file test
// writes é as the single byte 0xE9 of this page.
const ql::CodePage kAnsi = ql::CodePage::byNumber(1252);

} // namespace

TEST(KeyedCodingCli, CodeThenDecodeGivesTheDocumentBack)
{
    const QByteArray doc = QStringLiteral("Çiçek line 1\r\nsecond line\r\n").toUtf8();
    const CliRun coded = runText({QStringLiteral("code"), QStringLiteral("--key"), QStringLiteral("k\u00e9y")}, doc);
    ASSERT_EQ(coded.exitCode, 0) << coded.err.toStdString();
    // FF FE is the UTF-16 little-endian byte order mark, so UTF-8 goes in and the coded document
    // comes out as UTF-16LE.
    EXPECT_EQ(coded.out.left(2), QByteArray("\xFF\xFE"));
    // The expected value is the library's own coding rather than a literal, so the command and
    // ql::CodeText must agree unit for unit.
    EXPECT_EQ(ql::decodeText(coded.out, kAnsi),
              ql::CodeText(QString::fromUtf8(doc), QStringLiteral("k\u00e9y")));

    const CliRun decoded = runText({QStringLiteral("decode"), QStringLiteral("--key"), QStringLiteral("k\u00e9y")}, coded.out);
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
    EXPECT_EQ(decoded.out, doc);
}

TEST(KeyedCodingCli, EveryAwkwardCodedUnitSurvives)
{
    // Key units chosen so that the coded text holds CR, LF, U+2028, U+2029, NUL and two lone
    // surrogates (a low one before a high one, so they pair with nothing).
    const QString doc = QStringLiteral("abcdefg\r\n");
    const QString targets = units({u'\r', u'\n', 0x2028, 0x2029, 0x0000, 0xDC00, 0xD800});
    QString key;
    for (int i = 0; i < targets.size(); ++i)
        key.append(QChar(char16_t(targets[i].unicode() - doc[i].unicode())));
    // Checks that this key really makes ql::CodeText produce the seven awkward units before the
    // command is run.
    ASSERT_EQ(ql::CodeText(doc, key).left(targets.size()), targets);

    QTemporaryDir dir;
    // A NUL cannot be passed in a command-line argument and lone surrogates have no UTF-8 form, so
    // the key travels as a UTF-16LE file with a byte order mark.
    const QString keyPath = writeBytes(dir, "awkward.key", ql::encodeText(key, ql::TextEncoding::Utf16LeBom, kAnsi));

    const CliRun coded = runText({QStringLiteral("code"), QStringLiteral("--key-file"), keyPath}, doc.toUtf8());
    ASSERT_EQ(coded.exitCode, 0) << coded.err.toStdString();
    // The awkward units must reach standard output unchanged, with no break rewritten and no
    // surrogate replaced.
    EXPECT_EQ(ql::decodeText(coded.out, kAnsi), ql::CodeText(doc, key));
    const CliRun decoded = runText({QStringLiteral("decode"), QStringLiteral("--key-file"), keyPath}, coded.out);
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(decoded.out), doc);
}

TEST(KeyedCodingCli, KeyFileInAnsiWithAFinalBreak)
{
    QTemporaryDir dir;
    // Lone LFs become CR LF; é in windows-1252.
    const QString keyPath = writeBytes(dir, "k.key", QByteArray("ab\nc\xE9\n"));
    const QString key = QStringLiteral("ab\r\nc\u00e9\r\n");
    const CliRun coded = runText({QStringLiteral("code"), QStringLiteral("--key-file"), keyPath}, "0123456789\r\n");
    ASSERT_EQ(coded.exitCode, 0) << coded.err.toStdString();
    EXPECT_EQ(ql::decodeText(coded.out, kAnsi), ql::CodeText(QStringLiteral("0123456789\r\n"), key));
}

TEST(KeyedCodingCli, Failures)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList args;
        QByteArray input;
        int exitCode;
        QString message;
    };
    // Lies inside the fresh temporary directory and is never created, so it cannot exist.
    const QString missing = dir.filePath(QStringLiteral("missing.key"));
    // The both-keys case names this missing file but expects the both-keys message, so the two
    // options are checked before any key file is opened.
    const Case cases[] = {
        {"empty key", {QStringLiteral("code"), QStringLiteral("--key"), QString()}, "text", 1,
         QStringLiteral("Key cannot be empty!")},
        // Nothing to code is a refusal like any other: exit 1.
        {"empty document, decode", {QStringLiteral("decode"), QStringLiteral("--key"), QStringLiteral("k")}, "", 1,
         QStringLiteral("Write something first!")},
        {"empty document, code", {QStringLiteral("code"), QStringLiteral("--key"), QStringLiteral("k")}, "", 1,
         QStringLiteral("Write something first!")},
        {"no key", {QStringLiteral("code")}, "text", 2,
         QStringLiteral("Missing key: give --key TEXT or --key-file FILE")},
        {"both keys", {QStringLiteral("code"), QStringLiteral("--key"), QStringLiteral("a"), QStringLiteral("--key-file"), missing},
         "text", 2, QStringLiteral("Give either --key or --key-file, not both")},
        {"key file missing", {QStringLiteral("decode"), QStringLiteral("--key-file"), missing}, "text", 2,
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runText(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(QString::fromUtf8(r.err).trimmed(), c.message);
    }
    // A refused code writes the document back unchanged, as every refused command does.
    EXPECT_EQ(runText({QStringLiteral("code"), QStringLiteral("--key"), QString()}, "text").out, QByteArray("text"));
    // With an empty document the write-back is empty too, giving exit 1 and nothing on standard
    // output.
    const CliRun empty = runText({QStringLiteral("code"), QStringLiteral("--key"), QStringLiteral("k")}, "");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.out.isEmpty());
}

TEST(KeyedCodingCli, IdTransform)
{
    QTemporaryDir dir;
    const QString abbreviations = writeBytes(dir, "ab.txt", "US\nEN\nTR\nFR\nTR\n");
    const QString texts = writeBytes(dir, "mt.txt", "United States\r\nEngland\r\nTurkey\r\nFrance\r\nT\xC3\xBCrkiye\r\n");

    const CliRun r = runText({QStringLiteral("id-transform"), abbreviations, texts}, "TR\nXX\nus\nUS\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each input line gives every text of its abbreviation in file order; XX and the lower-case us
    // match nothing and give an empty line. LF and CR LF files both work.
    EXPECT_EQ(r.out, QByteArray("Turkey\r\nT\xC3\xBCrkiye\r\n\r\n\r\nUnited States\r\n"));

    writeBytes(dir, "mt.txt", "United States\nEngland\n");
    const CliRun mismatch = runText({QStringLiteral("id-transform"), abbreviations, texts}, "TR\n");
    EXPECT_EQ(mismatch.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(mismatch.err).trimmed(), QStringLiteral("The abbreviations have 5 lines and the matching texts 2 lines: "
                                           "every abbreviation needs its matching text."));
    // A count mismatch exits 2 before anything is written.
    EXPECT_TRUE(mismatch.out.isEmpty());
}
