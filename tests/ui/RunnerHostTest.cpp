// The command runner serving a window that is not the main window: all it needs is the host
// interface. However a run ends, the host hears of its start before the work and of its end
// before the result is written or a message shown, once each.
#include "support/ScriptedPrompts.h"

#include "core/Error.h"
#include "core/StatusText.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/RunnerHost.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ql;
using Outcome = CommandRunner::Outcome;

namespace {

// A plain window with a menu bar, an editor and a status bar that writes down what the runner
// tells it.
class FakeHost : public QWidget, public RunnerHost {
public:
    FakeHost()
    {
        auto* layout = new QVBoxLayout(this);
        m_menuBar = new QMenuBar(this);
        m_view = new TextView(this);
        m_status = new QStatusBar(this);
        layout->addWidget(m_menuBar);
        layout->addWidget(m_view);
        layout->addWidget(m_status);
        m_memo = new EditorAdapter(m_view, this);
        m_memo->setText(QStringLiteral("b\r\na\r\n"));
        runner = new CommandRunner(*this, this);
        QObject::connect(m_memo, &EditorAdapter::changed, [this] { events << QStringLiteral("document changed"); });
    }

    EditorAdapter& runEditor() override { return *m_memo; }
    Prompts& runPrompts() override { return prompts; }
    void runGuarded(const std::function<void()>& fn) override
    {
        try {
            fn();
        } catch (const Cancelled&) {
            events << QStringLiteral("cancelled");
        } catch (const Error& e) {
            events << QStringLiteral("error: ") + e.text();
        }
    }
    QStatusBar* runStatusBar() override { return m_status; }
    QWidget* runMenuBar() override { return m_menuBar; }
    void runStateChanged(bool running) override
    {
        // What the host finds when it is told.
        events << QStringLiteral("%1 busy=%2 read-only=%3")
                      .arg(running ? QStringLiteral("started") : QStringLiteral("ended"))
                      .arg(runner->busy())
                      .arg(m_view->isReadOnly());
    }
    void closeAfterRun() override { events << QStringLiteral("close"); }

    ScriptedPrompts prompts;
    CommandRunner* runner;
    QStringList events;

private:
    QMenuBar* m_menuBar;
    TextView* m_view;
    QStatusBar* m_status;
    EditorAdapter* m_memo;
};

struct HostCase {
    const char* name;
    CommandRunner::Command command;
    Outcome outcome;
    QStringList events; // after "started": the work's own, then the rest
};

class RunnerHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(RunnerHostTest, HearsOfTheStartBeforeTheWorkAndOfTheEndBeforeTheResult)
{
    const HostCase& c = GetParam();
    FakeHost host;
    const Outcome outcome = host.runner->runCommand([&](const QString& document, const Progress& progress) {
        // On the worker: the host's list is not touched here, the command's result says it ran.
        return c.command(document, progress);
    });
    EXPECT_EQ(outcome, c.outcome);
    QStringList expected{QStringLiteral("started busy=1 read-only=1"), QStringLiteral("ended busy=0 read-only=0")};
    expected += c.events;
    EXPECT_EQ(host.events, expected);
    EXPECT_FALSE(host.runner->busy());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunnerHostTest,
    ::testing::Values(
        HostCase{"Applied",
                 [](const QString& d, const Progress&) { return CommandResult::replaced(d + QStringLiteral("c")); },
                 Outcome::Applied, {QStringLiteral("document changed")}},
        HostCase{"Unchanged", [](const QString&, const Progress&) { return CommandResult::unchanged(); },
                 Outcome::Unchanged, {}},
        HostCase{"Cancelled",
                 [](const QString&, const Progress&) -> CommandResult { throw Cancelled(); },
                 Outcome::Cancelled, {}},
        HostCase{"Failed",
                 [](const QString&, const Progress&) -> CommandResult { throw Error(QStringLiteral("no")); },
                 Outcome::Failed, {QStringLiteral("error: no")}}),
    [](const ::testing::TestParamInfo<HostCase>& i) { return std::string(i.param.name); });

TEST(RunnerHost, MessageOfTheCommandGoesToTheHostsPromptsAfterTheResult)
{
    FakeHost host;
    const Outcome outcome = host.runner->runCommand([](const QString&, const Progress&) {
        CommandResult r = CommandResult::replaced(QStringLiteral("x\r\n"));
        r.message = QStringLiteral("1 line");
        return r;
    });
    EXPECT_EQ(outcome, Outcome::Applied);
    EXPECT_EQ(host.prompts.messages(), QStringList{QStringLiteral("1 line")});
    EXPECT_EQ(host.runEditor().text(), QStringLiteral("x\r\n"));
    EXPECT_EQ(host.events.back(), QStringLiteral("document changed"));
}

TEST(RunnerHost, ChoosingToStopForClosingAsksTheHostToCloseOnlyAfterTheRun)
{
    FakeHost host;
    host.prompts.answers.push_back(Prompts::Answer::Yes);
    const Outcome outcome = host.runner->runCommand([&](const QString&, const Progress& progress) {
        host.runner->onWindowThread([&] { EXPECT_TRUE(host.runner->offerToStopForClose()); });
        progress.throwIfStopped();
        return CommandResult::unchanged();
    });
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_FALSE(host.events.contains(QStringLiteral("close")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(host.events.back(), QStringLiteral("close"));
    EXPECT_EQ(host.prompts.count(ScriptedPrompts::Kind::Confirm), 1);
}

} // namespace
