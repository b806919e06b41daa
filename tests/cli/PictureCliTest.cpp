// picture-as-text on BMP files written byte by byte here.
#include "CliRunner.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

struct Rgb {
    quint8 r, g, b;
};

void put32(QByteArray& b, quint32 v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

void put16(QByteArray& b, quint16 v)
{
    char le[2];
    qToLittleEndian(v, le);
    b.append(le, 2);
}

// A 24-bit bottom-up BMP of the rows given top first.
QByteArray bmp24(const std::vector<std::vector<Rgb>>& rows)
{
    const int height = int(rows.size());
    const int width = height ? int(rows[0].size()) : 0;
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray b("BM");
    put32(b, quint32(54 + stride * height));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, quint32(width));
    put32(b, quint32(height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, quint32(stride * height));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (const Rgb& p : rows[size_t(y)])
            row.append(char(p.b)).append(char(p.g)).append(char(p.r));
        row.append(QByteArray(stride - row.size(), '\0'));
        b.append(row);
    }
    return b;
}

} // namespace

TEST(PictureCli, WritesTheTextOfThePicture)
{
    QTemporaryDir dir;
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255}, odd{0, 1, 99}, grey76{76, 76, 76};
    const QString path = writeBytes(dir, "p.bmp", bmp24({{white, red, blue, odd, grey76},
                                                        {red, red, red, red, red},
                                                        {odd, blue, white, red, white}}));
    const CliRun r = runCli({QStringLiteral("picture-as-text"), path}, QByteArray());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // white 0, red (grey 76) 1, blue (26) 2, (0, 1, 99) (11) 3; grey 76 is red's grey.
    EXPECT_EQ(r.out, QByteArray("01231\r\n32010\r\n"));
}

TEST(PictureCli, Failures)
{
    QTemporaryDir dir;
    const QString notBmp = writeBytes(dir, "not.bmp", "this is no picture");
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
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args, QByteArray());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
}
