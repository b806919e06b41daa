// picture-as-text on BMP files written byte by byte here.
#include "CliRunner.h"
#include "support/BitmapBytes.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 24-bit bottom-up BMP of the rows given top first.
QByteArray bmp24(const RgbRows& rows) { return bmpFile(rows).bytes; }

} // namespace

// The five-pixel top row traces to "01231": white, red, blue, odd, then grey76, which prints red's
// digit 1; the bottom row gives "32010". Each printed row ends in CRLF.
TEST(PictureCli, WritesTheTextOfThePicture)
{
    QTemporaryDir dir;
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255}, odd{0, 1, 99}, grey76{76, 76, 76};
    const QString path = writeBytes(dir, "p.bmp", bmp24({{white, red, blue, odd, grey76},
                                                        {red, red, red, red, red},
                                                        {odd, blue, white, red, white}}));
    const CliRun r = runCli({QStringLiteral("picture-as-text"), path}, QByteArray());
    // On failure, stderr is appended to the message so the command's own complaint shows.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // white 0, red (grey 76) 1, blue (26) 2, (0, 1, 99) (11) 3; grey 76 is red's grey.
    EXPECT_EQ(r.out, QByteArray("01231\r\n32010\r\n"));
}

// Every bad input must exit 2, with its exact message on stderr and nothing on stdout.
TEST(PictureCli, Failures)
{
    QTemporaryDir dir;
    const QString notBmp = writeBytes(dir, "not.bmp", "this is no picture");
    // The path is never created, so opening it fails with the system's no-such-file text.
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    const struct {
        const char* name;
        QStringList args;
        QByteArray err;
    } cases[] = {
        {"not a bitmap", {QStringLiteral("picture-as-text"), notBmp}, "Bitmap image is not valid\n"},
        {"no such file", {QStringLiteral("picture-as-text"), missing},
         QStringLiteral("Cannot open file \"%1\". No such file or directory\n").arg(missing).toUtf8()},
        {"no file named", {QStringLiteral("picture-as-text")}, "Missing argument: FILE.bmp\n"},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args, QByteArray());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Each shared bitmap case pairs bytes with expected text; an empty text means the command must
// refuse the file.
TEST(PictureCli, RefusesBitmapsThatLackWhatTheirHeadersAnnounce)
{
    QTemporaryDir dir;
    for (const BitmapCase& c : bitmapCases()) {
        SCOPED_TRACE(c.name.toStdString());
        // Every case overwrites the same p.bmp in the one directory.
        const QString path = writeBytes(dir, "p.bmp", c.bytes);
        const CliRun r = runCli({QStringLiteral("picture-as-text"), path}, QByteArray());
        if (c.text.isEmpty()) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, QByteArray("Bitmap image is not valid\n"));
            EXPECT_TRUE(r.out.isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, c.text);
        }
    }
}
