/*
 * Tests the document reader and writer. The reader decodes by byte-order mark, or tries UTF-8 and
 * falls back to the code page, and turns every line break into CR LF. Failed opens and creates
 * give errors that carry the system's reason. A save that fails part way must leave the old file
 * whole, and the piece-by-piece reader must match the whole-file read. readInPieces wraps
 * readDocumentInPieces with a sink that rebuilds the text handed on, clearing it at each restart,
 * so every piece read can be compared with readDocumentFile on the same bytes. Each test works in
 * its own QTemporaryDir, removed when the test ends.
 */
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

// One code page serves every test here, so each ANSI case decodes and encodes through code page
// 1254, and the expected bytes depend on it.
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
    // Breaks come out as CR LF whether the input held LF, CR or CR LF, and a break at the very end
    // is converted too. A mark alone and an empty file both give an empty string. The byte 0xFE
    // cannot start UTF-8, so that case falls back to the code page and must equal the text the
    // valid UTF-8 case gives.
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
        // writeBytes reuses the name in.txt, so each case overwrites the previous case's file
        // before it is read.
        EXPECT_EQ(readDocumentFile(writeBytes(dir, "in.txt", c.bytes), kTurkish), c.text);
    }
}

TEST(ReadDocumentFile, MissingFileAndFolderGiveTheOpenError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    // A missing file and a folder both fail at open. The message must start with the quoted path
    // and carry more text after it, the reason the system gives.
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
    // Two characters outside ASCII, then CR LF. In ANSI each character becomes one byte of code
    // page 1254. In UTF-8 each becomes two bytes, after the three-byte mark.
    const QString text = QString::fromUtf8("\xC4\x9F\xC3\xBC\r\nx");
    writeDocumentFile(path, text, TextEncoding::Ansi, kTurkish);
    EXPECT_EQ(readBytes(path), QByteArray("\xF0\xFC\r\nx"));
    writeDocumentFile(path, text, TextEncoding::Utf8Bom, kTurkish);
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF\xC4\x9F\xC3\xBC\r\nx"));
    // Reading what was written gives the text back.
    EXPECT_EQ(readDocumentFile(path, kTurkish), text);
    // An empty text saved as UTF-8 with mark still writes the mark: three bytes, not an empty
    // file.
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
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with an error instead.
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
    // The limit and the handler are put back before any check, so later tests in this process are
    // not held to 1 KiB.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path))) << message.toStdString();
    // The old contents must survive, and the folder must hold keep.txt alone: a failed save may
    // leave no other file in it.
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
    // A failed create must not leave a file at the path either.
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

// ---- reading in pieces -------------------------------------------------------------------

namespace {

// What one piece-by-piece read produced: the final text, the encoding found, the text rebuilt from
// the pieces, and how many pieces asked for a restart.
struct PieceRead {
    QString text;
    // The whole-file read in the tests starts from the same Ansi value, so the two found encodings
    // are compared on equal terms.
    TextEncoding found = TextEncoding::Ansi;
    QString handedOn; // the pieces as the sink saw them, a restart replacing what came before
    int restarts = 0;
};

// Runs readDocumentInPieces with its own Progress and a sink. The sink appends each piece's text,
// dropping what came before when the piece is marked restart, then passes the piece on to also if
// one is given. firstBlock and block are passed through as the reader's last two arguments.
PieceRead readInPieces(const QString& path, qsizetype firstBlock, qsizetype block,
                       const std::function<void(const DocumentPiece&)>& also = {})
{
    PieceRead r;
    Progress progress;
    const TextSnapshot text = readDocumentInPieces(
        path, kTurkish, &r.found, progress,
        [&](const DocumentPiece& piece) {
            if (piece.restart) {
                r.handedOn.clear();
                ++r.restarts;
            }
            r.handedOn += piece.text.text();
            if (also)
                also(piece);
        },
        firstBlock, block);
    r.text = text.text();
    return r;
}

// Builds UTF-16 bytes by hand, with the mark first. Each code unit goes low byte then high for
// little-endian, the reverse for big-endian: 'a' (0x61) gives 61 00 or 00 61. Units are written
// one at a time, so lone surrogates are kept as they are.
QByteArray utf16(const QString& text, bool little)
{
    QByteArray bytes(little ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        bytes.append(little ? lo : hi).append(little ? hi : lo);
    }
    return bytes;
}

struct PieceCase {
    const char* name;
    QByteArray bytes;
    int restarts; // how often the guess of UTF-8 is given up (with small blocks)
};

// Lets gtest name each parameter by its case name instead of dumping its bytes.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

// Text with every kind of break and characters of 1 to 4 bytes, so that blocks of a few
// bytes cut every break and every character somewhere.
const QString kMixed = QString::fromUtf8("ab\r\ncd\ne\rf\r\r\n\n\xC5\x9F\xC4\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"
                                         "\r\xE2\x82\xAC\n\xF0\x9F\x98\x80\r\nend\r");
// 5000 bytes of 'a', far more than the small blocks, so a byte that decides the encoding comes
// many blocks in.
const QByteArray kAsciiRun(5000, 'a');

// In "utf-8 guess given up far in", the pair C5 9F is valid UTF-8 but the lone FE 5000 bytes later
// is not, so a small-block read must restart once. In "ansi after ascii", the pieces before FE are
// pure ASCII, and the expected count is 0.
const PieceCase kPieceCases[] = {
    {"empty", QByteArray(), 0},
    {"ascii with every break", QByteArray("a\r\nb\nc\rd\r\r\n\n\r"), 0},
    {"utf-8 without mark", kMixed.toUtf8(), 0},
    {"utf-8 with mark", "\xEF\xBB\xBF" + kMixed.toUtf8(), 0},
    {"utf-8, first non-ascii far in", kAsciiRun + "\r\n\xC5\x9F" "x\n", 0},
    {"utf-8 guess given up far in", kAsciiRun + "\xC5\x9F\n" + kAsciiRun + "\xFE\r\n", 1},
    {"utf-8 guess given up by a sequence cut at the end", "\xC5\x9F\n" + kAsciiRun + "\xC5", 1},
    {"ansi from the start", QByteArray("\xFE\xFD\r\n\xF0" "a\r"), 0},
    {"ansi after ascii", kAsciiRun + "\xFE\r\n", 0},
    {"utf-8 mark, bytes that are not utf-8",
     QByteArray("\xEF\xBB\xBF" "a\xE2\x82\xE2\x82\xAC\x80\x80\x80\x80" "b\xC5\r\n\xF0\x9F\x98"), 0},
    {"utf-16 le", utf16(kMixed, true), 0},
    {"utf-16 be", utf16(kMixed, false), 0},
    {"utf-16 lone surrogates and an odd end",
     utf16(QString::fromUtf16(u"a\xD800\xD800\xDC00\r\xDC00z", 7), true) + "\x41", 0},
    {"nul kept", QByteArray("a\0\r\0b", 5), 0},
};

} // namespace

class ReadInPieces : public testing::TestWithParam<PieceCase> {};

// Blocks of every small size cut every break and every character somewhere; the text, the
// encoding found, and the pieces handed on are always what the whole-file read gives.
TEST_P(ReadInPieces, GivesWhatTheWholeFileReadGives)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, "in.txt", GetParam().bytes);
    TextEncoding eagerFound = TextEncoding::Ansi;
    const QString eager = readDocumentFile(path, kTurkish, &eagerFound);
    // Block sizes run from one byte up, with 7 and 13 so block edges fall at varied offsets. 4096
    // and 1 MiB hold the short cases whole; restart counts are checked only below 4096.
    for (const qsizetype block : {1, 2, 3, 4, 5, 7, 13, 4096, 1 << 20}) {
        SCOPED_TRACE(block);
        const PieceRead lazy = readInPieces(path, block, block);
        EXPECT_EQ(lazy.text, eager);
        EXPECT_EQ(lazy.found, eagerFound);
        // handedOn, with restarts applied, must end as the whole text: no piece may be lost or
        // doubled.
        EXPECT_EQ(lazy.handedOn, eager);
        if (block < 4096) {
            EXPECT_EQ(lazy.restarts, GetParam().restarts);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadInPieces, testing::ValuesIn(kPieceCases));

// One line of 100 MB: read in blocks like any other text, without waiting for its end.
TEST(ReadInPiecesLarge, AHundredMegabyteLine)
{
    QTemporaryDir dir;
    // 100 MiB of 'x' with no line break until the very end.
    QByteArray bytes(100 << 20, 'x');
    bytes.replace(60 << 20, 2, "\xC5\x9F"); // UTF-8, first seen far in
    bytes.append("\r\nlast");
    const QString path = writeBytes(dir, "long.txt", bytes);
    // Frees the 100 MiB buffer before the two reads.
    bytes = QByteArray();
    TextEncoding eagerFound = TextEncoding::Ansi;
    const QString eager = readDocumentFile(path, kTurkish, &eagerFound);
    int pieces = 0;
    // The real block sizes are used here. More than 20 pieces shows the line was handed on in
    // parts rather than once at its end.
    PieceRead lazy = readInPieces(path, kDocumentFirstBlock, kDocumentBlock, [&](const DocumentPiece& piece) {
        if (pieces++ == 0) { // the first screen comes from the first block alone
            EXPECT_EQ(piece.text.size(), kDocumentFirstBlock);
        }
    });
    EXPECT_GT(pieces, 20);
    EXPECT_EQ(lazy.found, eagerFound);
    EXPECT_EQ(lazy.found, TextEncoding::Utf8);
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two texts of 100 MiB.
    EXPECT_TRUE(lazy.text == eager) << "the texts differ";
}

// A file that grows or shrinks while it is read: the text is what was there when each part
// was read, so reading on to the end gives the file as it is once the change is done.
TEST(ReadInPiecesLarge, AFileThatChangesSizeWhileRead)
{
    QTemporaryDir dir;
    QByteArray start;
    // 2000 short lines, every third (i % 3 == 0) ending CR LF and the rest LF, so the file spans
    // many 1000-byte blocks.
    for (int i = 0; i < 2000; ++i)
        start += "line " + QByteArray::number(i) + (i % 3 ? "\n" : "\r\n");
    for (const bool grow : {true, false}) {
        SCOPED_TRACE(grow ? "grows" : "shrinks");
        const QString path = writeBytes(dir, "changing.txt", start);
        bool changed = false;
        // The sink changes the file once, at the first piece. It either appends text that ends in
        // a lone CR, or cuts the file down.
        const PieceRead lazy = readInPieces(path, 1000, 1000, [&](const DocumentPiece& piece) {
            if (changed)
                return;
            changed = true;
            QFile f(path);
            if (grow) {
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write("more \xC5\x9F\rend");
            } else {
                // bytesRead + 500 keeps the file longer than what was already read, so the cut
                // lands in the unread part.
                ASSERT_TRUE(f.resize(piece.bytesRead + 500));
            }
        });
        // This whole-file read runs after the change, so it sees the file as changed.
        EXPECT_EQ(lazy.text, readDocumentFile(path, kTurkish));
        EXPECT_EQ(lazy.handedOn, lazy.text);
        // Checks that the change took place at all.
        EXPECT_NE(readBytes(path), start);
    }
}

TEST(ReadInPiecesLarge, AStopEndsTheReadAndErrorsAreTheWholeReadsErrors)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, "in.txt", QByteArray(100000, 'a'));
    Progress progress;
    int pieces = 0;
    // The sink asks for a stop at the first piece; the reader must throw Cancelled before handing
    // on a second.
    EXPECT_THROW(readDocumentInPieces(path, kTurkish, nullptr, progress,
                                      [&](const DocumentPiece&) {
                                          ++pieces;
                                          progress.requestStop();
                                      },
                                      1000, 1000),
                 Cancelled);
    EXPECT_EQ(pieces, 1);
    // For a missing file and a folder, the piece reader must fail with the same message as the
    // whole-file read, and not with an empty one.
    for (const QString& bad : {dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        QString eagerError, lazyError;
        try {
            readDocumentFile(bad, kTurkish);
        } catch (const Error& e) {
            eagerError = e.text();
        }
        try {
            readDocumentInPieces(bad, kTurkish, nullptr, progress, [](const DocumentPiece&) {});
        } catch (const Error& e) {
            lazyError = e.text();
        }
        EXPECT_FALSE(lazyError.isEmpty());
        EXPECT_EQ(lazyError, eagerError);
    }
}
