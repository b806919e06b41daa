/*
 * Tests IniFile against a real settings file in a temporary folder, read in code page 1252. Reads
 * match section and key names without regard to case, trim blanks, and give an empty string for
 * anything missing. Writes create the file and sections as needed and rewrite only the lines they
 * change, and a failing write throws. One object reads the file once and keeps what it read, while
 * each write starts again from the file on disk.
 */
#include "support/TestFiles.h"
#include "core/Error.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ql::IniFile;

namespace {

// Members are initialised in declaration order, so path is built from dir and ini from path.
// Moving dir below them would leave path built from an unset folder.
struct Store {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.ini"));
    IniFile ini{path, ql::CodePage::byNumber(1252)};
};

} // namespace

TEST(IniFile, MissingFileSectionOrKeyReadsEmpty)
{
    Store s;
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Options"), QStringLiteral("WordWrap")), QString());
    writeBytes(s.path, "[Other]\r\nWordWrap=False\r\n[Options]\r\nStatusBar=False\r\n");
    const IniFile fresh(s.path, ql::CodePage::byNumber(1252)); // the first store read the file already
    EXPECT_EQ(fresh.ReadString(QStringLiteral("Options"), QStringLiteral("StatusBar")), QStringLiteral("False"));
    // WordWrap exists only under [Other], so under Options it reads as empty.
    EXPECT_EQ(fresh.ReadString(QStringLiteral("Options"), QStringLiteral("WordWrap")), QString());
    EXPECT_EQ(fresh.ReadString(QStringLiteral("Missing"), QStringLiteral("StatusBar")), QString());
}

TEST(IniFile, NamesWithoutRegardToCaseAndBlanksAroundValuesIgnored)
{
    Store s;
    // The comment line is skipped and the section name is trimmed inside its brackets. The blank
    // inside "Courier New" stays, while the blanks around it go.
    writeBytes(s.path, "; comment\n[ settings ]\n  FONTNAME =  Courier New  \n[Options]\nwordwrap=False\n");
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Fontname")), QStringLiteral("Courier New"));
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("WordWrap")), QStringLiteral("False"));
}

TEST(IniFile, LongValuesAreCut)
{
    Store s;
    writeBytes(s.path, "[Settings]\r\nFontname=" + QByteArray(3000, 'x') + "\r\n");
    // 3000 characters are stored, and 2047 are read back.
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Fontname")).size(), 2047);
}

TEST(IniFile, WritingCreatesTheFileTheSectionAndTheKey)
{
    Store s;
    s.ini.WriteString(QStringLiteral("Options"), QStringLiteral("WordWrap"), QStringLiteral("False"));
    EXPECT_EQ(readBytes(s.path), QByteArray("[Options]\r\nWordWrap=False\r\n"));
    s.ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Fontname"), QStringLiteral("Courier New"));
    // StatusBar goes at the end of the existing [Options], before [Settings], which was appended
    // at the file's end. A file created by a write gets CR LF line ends.
    s.ini.WriteString(QStringLiteral("Options"), QStringLiteral("StatusBar"), QStringLiteral("True"));
    EXPECT_EQ(readBytes(s.path), QByteArray("[Options]\r\nWordWrap=False\r\nStatusBar=True\r\n"
                                          "[Settings]\r\nFontname=Courier New\r\n"));
}

TEST(IniFile, WritingKeepsEveryOtherLine)
{
    Store s;
    writeBytes(s.path, "; my notes\n[options]\nwordwrap = True\n\n[Mine]\nx=1\n");
    s.ini.WriteString(QStringLiteral("Options"), QStringLiteral("WordWrap"), QStringLiteral("False"));
    s.ini.WriteString(QStringLiteral("Options"), QStringLiteral("AlwaysOnTop"), QStringLiteral("True"));
    // The matched line is rewritten with the key as passed and no blanks. The new key follows the
    // section's last key, before the blank line. The file's LF endings and the lower-case section
    // header stay as they were.
    EXPECT_EQ(readBytes(s.path), QByteArray("; my notes\n[options]\nWordWrap=False\nAlwaysOnTop=True\n\n[Mine]\nx=1\n"));
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Options"), QStringLiteral("AlwaysOnTop")), QStringLiteral("True"));
}

// Several keys in one write give what as many single writes give, in a new section and in one
// that has some of them, with every other line kept.
TEST(IniFile, SeveralKeysInOneWrite)
{
    // One start is an empty file, and the other has a [recent] section that already holds Recent2,
    // among other lines.
    const QByteArray starts[] = {"", "; my notes\n[recent]\nRecent2 = b\n\n[Mine]\nx=1\n"};
    const std::vector<std::pair<QString, QString>> keys = {
        {QStringLiteral("Recent1"), QStringLiteral("a")},
        {QStringLiteral("Recent2"), QStringLiteral("c")},
        {QStringLiteral("Recent3"), QString()},
    };
    for (const QByteArray& start : starts) {
        Store one;
        Store several;
        writeBytes(one.path, start);
        writeBytes(several.path, start);
        for (const auto& [key, value] : keys)
            one.ini.WriteString(QStringLiteral("Recent"), key, value);
        several.ini.WriteStrings(QStringLiteral("Recent"), keys);
        EXPECT_EQ(readBytes(several.path), readBytes(one.path)) << start.constData();
        EXPECT_EQ(several.ini.ReadString(QStringLiteral("Recent"), QStringLiteral("Recent2")), QStringLiteral("c"));
    }
    Store s;
    s.ini.WriteStrings(QStringLiteral("Recent"), keys);
    // An empty value is written as the key with nothing after the equals sign.
    EXPECT_EQ(readBytes(s.path), QByteArray("[Recent]\r\nRecent1=a\r\nRecent2=c\r\nRecent3=\r\n"));
}

TEST(IniFile, NonAnsiValuesSurvive)
{
    Store s;
    // Characters outside code page 1252 read back unchanged after a write.
    const QString name = QStringLiteral("\u0645\u0646 Sans");
    s.ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Fontname"), name);
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Fontname")), name);
}

TEST(IniFile, AWriteThatFails)
{
    QTemporaryDir dir;
    // The folder does not exist, so the write fails and throws with the path in its text.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/settings.ini"));
    IniFile ini(path, ql::CodePage::byNumber(1252));
    try {
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("WordWrap"), QStringLiteral("True"));
        ADD_FAILURE() << "the write succeeded";
    } catch (const ql::Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Unable to write to ") + path);
    }
}

TEST(IniFile, TheFileIsReadOnceAtTheFirstRead)
{
    Store s;
    const QString options = QStringLiteral("Options");
    writeBytes(s.path, "[Options]\r\nWordWrap=False\r\nStatusBar=False\r\n");
    EXPECT_EQ(s.ini.ReadString(options, QStringLiteral("WordWrap")), QStringLiteral("False"));
    writeBytes(s.path, "[Options]\r\nWordWrap=True\r\nStatusBar=True\r\n"); // behind its back
    // The value is still False, because what the first read loaded is kept and the change on disk
    // goes unseen.
    EXPECT_EQ(s.ini.ReadString(options, QStringLiteral("StatusBar")), QStringLiteral("False"));

    // A write starts from the file as it is now, and later reads see what was written.
    s.ini.WriteString(options, QStringLiteral("Alphabet"), QStringLiteral("Turkish"));
    // The write picked up the True values now on disk and appended its own key.
    EXPECT_EQ(readBytes(s.path), QByteArray("[Options]\r\nWordWrap=True\r\nStatusBar=True\r\nAlphabet=Turkish\r\n"));
    EXPECT_EQ(s.ini.ReadString(options, QStringLiteral("WordWrap")), QStringLiteral("True"));
}
