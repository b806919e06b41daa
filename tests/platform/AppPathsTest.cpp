// Where the program's own files live: the settings folder (configuration folder, or beside the
// executable for portable use), shipped files, and the folder of private scratch files.
#include "platform/AppPaths.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ql;

namespace {

void touch(const QString& path)
{
    // Creates the parent folders first, then an empty file.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // Failing here ends only this helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A home folder, a configuration folder and the folder of an executable, all temporary.
struct Folders {
    // Each folder is deleted with its contents when the Folders object goes out of scope.
    QTemporaryDir home, config, exe;
    QString exeDir() const { return exe.path(); }
};

TEST(SettingsFolder, ConfigurationFolderUnlessAWritableSettingsFileSitsBesideTheExecutable)
{
    const struct {
        const char* name;
        bool xdgSet;        // XDG_CONFIG_HOME points to the configuration folder
        bool portableFile;  // a settings.ini beside the executable
        const char* expect; // "xdg", "home" (~/.config/quillory) or "exe"
    } cases[] = {
        {"XDG_CONFIG_HOME set", true, false, "xdg"},
        {"XDG_CONFIG_HOME unset: ~/.config", false, false, "home"},
        {"settings.ini beside a writable executable folder", true, true, "exe"},
        {"portable also without XDG_CONFIG_HOME", false, true, "exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        // HOME points at the temporary home, so the ~/.config case resolves inside it.
        ScopedEnv home("HOME", f.home.path());
        // std::nullopt is how the cases without XDG_CONFIG_HOME are set up.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgSet ? std::optional<QString>(f.config.path()) : std::nullopt);
        if (c.portableFile)
            touch(QDir(f.exeDir()).filePath(QStringLiteral("settings.ini")));
        // Turns the case's tag into the full expected folder.
        const QString expected = QString::fromLatin1(c.expect) == QLatin1String("xdg")    ? f.config.filePath(QStringLiteral("quillory"))
                                 : QString::fromLatin1(c.expect) == QLatin1String("home") ? f.home.filePath(QStringLiteral(".config/quillory"))
                                                                                          : f.exeDir();
        // cleanPath on both sides keeps separator and trailing-slash differences from failing the
        // comparison.
        EXPECT_EQ(QDir::cleanPath(settingsFolderFor(f.exeDir())), QDir::cleanPath(expected));
    }
}

TEST(SettingsFolder, AFolderNamedSettingsIniIsNoSettingsFile)
{
    Folders f;
    ScopedEnv xdg("XDG_CONFIG_HOME", f.config.path());
    // Only a regular file counts as a portable settings file; a folder with that name must fall
    // back to the configuration folder.
    ASSERT_TRUE(QDir(f.exeDir()).mkdir(QStringLiteral("settings.ini")));
    EXPECT_EQ(settingsFolderFor(f.exeDir()), f.config.filePath(QStringLiteral("quillory")));
}

TEST(SettingsFolder, ReadOnlyExecutableFolderIsNotUsedEvenWithASettingsFile)
{
    // The superuser can write to the folder even without the write bit, so the test cannot check
    // this rule when run as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write to any folder; run as another user to check this rule";
    Folders f;
    ScopedEnv xdg("XDG_CONFIG_HOME", f.config.path());
    touch(QDir(f.exeDir()).filePath(QStringLiteral("settings.ini")));
    // The owner can still read and enter the folder but not write to it.
    ASSERT_TRUE(QFile::setPermissions(f.exeDir(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(settingsFolderFor(f.exeDir()), f.config.filePath(QStringLiteral("quillory")));
    // Write permission is restored so the temporary folder and the settings.ini inside it can be
    // removed.
    QFile::setPermissions(f.exeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DataFile, BesideTheExecutableThenInShareOfThePrefix)
{
    const struct {
        const char* name;
        QStringList present; // relative to the prefix; the executable is in bin/
        QString expect;      // relative to the prefix
    } cases[] = {
        {"build folder: beside the executable", {"bin/extract_help.htm"}, "bin/extract_help.htm"},
        {"installed: share/quillory", {"share/quillory/extract_help.htm"}, "share/quillory/extract_help.htm"},
        {"both: the one beside wins", {"bin/extract_help.htm", "share/quillory/extract_help.htm"}, "bin/extract_help.htm"},
        {"none: the path beside the executable", {}, "bin/extract_help.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix stands in for an install prefix, with the executable's folder at bin/.
        QTemporaryDir prefix;
        // No system data folder may answer for the missing case.
        ScopedEnv dataDirs("XDG_DATA_DIRS", prefix.filePath(QStringLiteral("nowhere")));
        ScopedEnv dataHome("XDG_DATA_HOME", prefix.filePath(QStringLiteral("nowhere-either")));
        QDir().mkpath(prefix.filePath(QStringLiteral("bin")));
        for (const QString& p : c.present)
            touch(prefix.filePath(p));
        // The function gets the executable's folder and a file name and must return the path
        // inside the prefix.
        EXPECT_EQ(dataFileFor(prefix.filePath(QStringLiteral("bin")), QStringLiteral("extract_help.htm")),
                  prefix.filePath(c.expect));
    }
}

TEST(DataFile, FoundInTheSystemsDataFolders)
{
    QTemporaryDir prefix, data;
    ScopedEnv dataDirs("XDG_DATA_DIRS", data.path());
    touch(data.filePath(QStringLiteral("quillory/extract_help.htm")));
    // The prefix is empty, so the file can only come from the quillory folder inside
    // XDG_DATA_DIRS.
    EXPECT_EQ(dataFileFor(prefix.path(), QStringLiteral("extract_help.htm")),
              data.filePath(QStringLiteral("quillory/extract_help.htm")));
}

TEST(PrivateTempFolder, TheRuntimeFolderWhenSet)
{
    QTemporaryDir runtime; // 0700 and ours, as the runtime folder must be
    {
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
        // With XDG_RUNTIME_DIR set, the private temp folder is that folder itself.
        EXPECT_EQ(privateTempFolder(), runtime.path());
    }
}

} // namespace
