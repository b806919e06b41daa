// The editor as installed: with no settings folder given, options go to the user's
// configuration folder and survive a restart, and the Extract Text window keeps its template
// there; the key-press simulator's copy of the document is a private file removed at close.
#include "TestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/ExtractText.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/FunMenu.h"
#include "ui/commands/ToolsMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace ql;

namespace {

// The handler of a simulator menu item.
MenuHandler simulatorHandler(const char* item)
{
    return QLatin1String(item) == QLatin1String("KeyPressSimulator1") ? handler::KeyPressSimulator1Click
                                                                       : handler::Computerwillpresskeys1Click;
}

struct InstalledEditor : ::testing::Test {
    QTemporaryDir home, config, runtime;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path()};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
    ScriptedPrompts prompts;

    // A window as the editor's main() makes it: no settings folder of its own.
    std::unique_ptr<TAppForm> start()
    {
        // Else the test program's folder is a portable one, and rightly used.
        EXPECT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini")));
        // No settings folder: the window finds its own, as an installed one does.
        return std::make_unique<TAppForm>(testWindowOptions(&prompts, QString()));
    }
    QString ownFolder() const { return config.filePath(QStringLiteral("quillory")); }
};

TEST_F(InstalledEditor, OptionsGoToTheConfigurationFolderAndSurviveARestart)
{
    {
        auto form = start();
        EXPECT_EQ(form->settingsFolder(), ownFolder());
        EXPECT_TRUE(QFileInfo(ownFolder()).isDir()); // made at start, so the first write succeeds
        ASSERT_TRUE(form->isChecked(QStringLiteral("Wordwrap1")));
        ASSERT_TRUE(form->runHandler(ql::handler::Wordwrap1Click));
        EXPECT_TRUE(prompts.errors().isEmpty());
    }
    EXPECT_TRUE(readBytes(ownFolder() + QStringLiteral("/settings.ini")).contains("WordWrap=False"));
    auto again = start();
    EXPECT_FALSE(again->isChecked(QStringLiteral("Wordwrap1")));
}

TEST_F(InstalledEditor, ExtractTextKeepsItsTemplateBesideTheSettings)
{
    auto form = start();
    ASSERT_TRUE(form->runHandler(ql::handler::Extract1Click));
    auto* window = form->findChild<TExtract*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->templateFileName(), ownFolder() + QStringLiteral("/extractform.txt"));
    EXPECT_EQ(window->downloadFileName(), ownFolder() + QStringLiteral("/temp.txt"));
    window->Memo1().setText(QStringLiteral("$GETLINE[1]"));
    EXPECT_TRUE(readBytes(window->templateFileName()).startsWith("$GETLINE[1]"));
    EXPECT_TRUE(prompts.errors().isEmpty());
}

// Each way into the simulator saves the document first: the copy is on disk while the editor
// is emptied, in a private file of its own, and goes when the window closes.
TEST_F(InstalledEditor, SimulatorKeepsAPrivateCopyUntilTheWindowCloses)
{
    for (const char* item : {"KeyPressSimulator1", "Computerwillpresskeys1"}) {
        SCOPED_TRACE(item);
        auto form = start();
        KeyPressSimulator& s = form->keyPressSimulator();
        QString copyAtPause;
        s.pause = [&](int) {
            if (copyAtPause.isEmpty() && s.savedCopy)
                copyAtPause = s.savedCopy->fileName();
        };
        form->Memo1().setText(QStringLiteral("hi\r\nyo"));
        form->setModified(false);
        ASSERT_TRUE(form->runHandler(simulatorHandler(item)));
        ASSERT_TRUE(s.savedCopy);
        const QString copy = s.savedCopy->fileName();
        if (QLatin1String(item) == QLatin1String("Computerwillpresskeys1")) {
            EXPECT_EQ(copyAtPause, copy); // there while the typing went on
        EXPECT_EQ(QFileInfo(copy).absolutePath(), runtime.path());
        }
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QLatin1String("quillory-typing-")));
        EXPECT_EQ(readBytes(copy), QByteArray("hi\r\nyo\r\n"));
        prompts.answers = {Prompts::Answer::No, Prompts::Answer::No};
        form->show();
        ASSERT_TRUE(form->close());
        EXPECT_FALSE(QFile::exists(copy));
    }
}

TEST_F(InstalledEditor, CancelledCloseKeepsTheSimulatorsCopy)
{
    auto form = start();
    form->Memo1().setText(QStringLiteral("hi"));
    ASSERT_TRUE(form->runHandler(ql::handler::KeyPressSimulator1Click));
    const QString copy = form->keyPressSimulator().savedCopy->fileName();
    form->setModified(true);
    prompts.answers = {Prompts::Answer::Cancel};
    form->show();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(QFile::exists(copy));
}

// A file-size limit of one byte for the life of the object: every longer write fails, also for
// the superuser (SIGXFSZ is ignored meanwhile, so the write reports the failure instead).
class TinyFileSizeLimit {
public:
    TinyFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_old;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The document stays in the editor when its copy cannot be written: the mode is not entered.
TEST_F(InstalledEditor, SimulatorDoesNotStartWhenTheCopyCannotBeWritten)
{
    for (const char* item : {"KeyPressSimulator1", "Computerwillpresskeys1"}) {
        SCOPED_TRACE(item);
        auto form = start();
        form->Memo1().setText(QStringLiteral("keep me"));
        {
            TinyFileSizeLimit limit;
            form->runHandler(simulatorHandler(item));
        }
        EXPECT_EQ(form->Memo1().text(), QStringLiteral("keep me"));
        EXPECT_FALSE(form->isChecked(QString::fromLatin1(item)));
        ASSERT_EQ(prompts.errors().size(), 1);
        EXPECT_TRUE(prompts.errors()[0].startsWith(QLatin1String("Cannot create file"))) << prompts.errors()[0].toStdString();
        prompts.calls.clear();
    }
}

} // namespace
