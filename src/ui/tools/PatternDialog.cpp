/*
 * Runs the Pattern Filter dialog and its background line counter. Each change to the pattern or to
 * Ignore case checks the pattern against the tool's PATTERN description. A refused pattern shows
 * its refusal and stops the count; an accepted one starts a new count on PatternCounter's single
 * worker. Counts are numbered, and results come back as queued calls on the window's thread, where
 * counted and failed results of any count that is no longer the latest are dropped. OK builds the
 * command line from the controls and runs it through runListCommand.
 */
#include "ui/tools/PatternDialog.h"
#include "core/CommandParameters.h"
#include "core/Error.h"
#include "core/PatternFilter.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/ListToolDialog.h"
#include "ui/widgets/DialogLook.h"
#include "ui/window/AppForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <mutex>
#include <optional>

namespace ql {

// The counter and every progress callback own this jointly, so the callbacks can still reach the
// observer from the worker.
struct PatternCounter::Shared {
    TextSnapshot snapshot;
    // The snapshot as one string, made by the first count; the pool runs one count at a time.
    std::optional<QString> text;
    // The observer is set on the window's thread and read on the worker, hence the lock.
    std::mutex observerLock;
    Observer observer;
};

PatternCounter::PatternCounter(TextSnapshot document, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->snapshot = std::move(document);
    // With one thread, counts run one after another, which lets the worker fill text without a
    // lock.
    m_pool.setMaxThreadCount(1);
}

PatternCounter::~PatternCounter()
{
    stop();
    // Waiting here keeps this object alive for every worker that captured it.
    m_pool.waitForDone();
}

void PatternCounter::setReportObserver(Observer observer)
{
    const std::lock_guard<std::mutex> lock(m_shared->observerLock);
    m_shared->observer = std::move(observer);
}

void PatternCounter::stop()
{
    if (m_going)
        m_going->requestStop();
    m_going.reset();
    // Raising the number makes a result of the old count fail its run == m_latest test: a count
    // numbered 3 that finishes after stop finds m_latest at 4 and is dropped.
    ++m_latest;
}

void PatternCounter::count(const QString& pattern, bool ignoreCase)
{
    stop();
    // stop has just raised m_latest, so this count takes the new number; the first count is 1.
    const int run = m_latest;
    const std::shared_ptr<Shared> shared = m_shared;
    auto progress = std::make_shared<Progress>([shared, run](qint64 done, qint64 total) {
        Observer observer;
        {
            const std::lock_guard<std::mutex> lock(shared->observerLock);
            // The observer is copied under the lock and called outside it, so an observer that
            // holds the count does not block setReportObserver.
            observer = shared->observer;
        }
        if (observer)
            observer(run, done, total);
    });
    m_going = progress;
    // The results come back on the window's thread, where only the latest is announced; the
    // destructor waits for the worker, so this outlives every call made from it.
    m_pool.start([this, shared, progress, run, pattern, ignoreCase] {
        try {
            // A count stopped before the worker reached it ends here without touching the text.
            progress->throwIfStopped();
            if (!shared->text)
                shared->text = shared->snapshot.text();
            const MatchCount c = CountMatchingLines(*shared->text, pattern, ignoreCase, progress.get());
            QMetaObject::invokeMethod(this, [this, run, c] {
                if (run == m_latest) {
                    m_announced = run;
                    emit counted(run, c.matching, c.lines);
                }
            }, Qt::QueuedConnection);
        } catch (const Cancelled&) {
            // stopped is sent for every cancelled count, latest or not, while failed is sent only
            // for the latest count, like counted.
            QMetaObject::invokeMethod(this, [this, run] { emit stopped(run); }, Qt::QueuedConnection);
        } catch (const Error& e) {
            QMetaObject::invokeMethod(this, [this, run, message = e.text()] {
                if (run == m_latest) {
                    m_announced = run;
                    emit failed(run, message);
                }
            }, Qt::QueuedConnection);
        }
    });
}

namespace {

const QString kKeep = QStringLiteral("keep-matching");
const QString kDelete = QStringLiteral("delete-matching");
const QString kReplace = QStringLiteral("replace-matching");

const ParameterDescription& patternParameter()
{
    // All three choices check their pattern against keep-matching's PATTERN description.
    return *findCommandDescription(kKeep)->parameter(u"PATTERN");
}

} // namespace

PatternDialog::PatternDialog(TAppForm& form)
    : QDialog(&form), m_form(form), m_counter(new PatternCounter(form.Memo1().snapshot(), this))
{
    setUpListDialog(this, QStringLiteral("Pattern Filter"));

    auto* column = new QVBoxLayout(this);
    auto* rows = new QFormLayout;
    const ParameterDescription& pattern = patternParameter();
    patternEdit = new QLineEdit(pattern.defaultValue, this);
    patternEdit->setMinimumWidth(280);
    rows->addRow(QStringLiteral("Pattern (Perl-compatible):"), patternEdit);
    column->addLayout(rows);

    errorLabel = new QLabel(this);
    errorLabel->setWordWrap(true);
    QPalette red = errorLabel->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    errorLabel->setPalette(red);
    errorLabel->hide();
    column->addWidget(errorLabel);
    countLabel = new QLabel(this);
    column->addWidget(countLabel);

    keepButton = new QRadioButton(QStringLiteral("Keep the matching lines"), this);
    deleteButton = new QRadioButton(QStringLiteral("Delete the matching lines"), this);
    replaceButton = new QRadioButton(QStringLiteral("Replace every match with:"), this);
    keepButton->setChecked(true);
    auto* choice = new QButtonGroup(this);
    for (QRadioButton* b : {keepButton, deleteButton, replaceButton}) {
        choice->addButton(b);
        column->addWidget(b);
    }
    const ParameterDescription& replacement = *findCommandDescription(kReplace)->parameter(u"REPLACEMENT");
    replacementEdit = new QLineEdit(replacement.defaultValue, this);
    replacementEdit->setPlaceholderText(QStringLiteral("$1 or \\1 for group 1"));
    replacementEdit->setEnabled(false);
    column->addWidget(replacementEdit);
    ignoreCaseTick = new QCheckBox(QStringLiteral("Ignore case"), this);
    column->addWidget(ignoreCaseTick);

    addOkCancel(this, column, okButton, cancelButton);
    // The dialog takes the layout's size, so it grows and shrinks as the error line appears and
    // hides.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(replaceButton, &QRadioButton::toggled, replacementEdit, &QLineEdit::setEnabled);
    connect(patternEdit, &QLineEdit::textChanged, this, &PatternDialog::patternChanged);
    connect(ignoreCaseTick, &QCheckBox::toggled, this, &PatternDialog::patternChanged);
    connect(okButton, &QPushButton::clicked, this, &PatternDialog::run);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_counter, &PatternCounter::counted, this, [this](int, qsizetype matching, qsizetype lines) {
        countLabel->setText(QStringLiteral("%1 of %2 lines match").arg(matching).arg(lines));
    });
    connect(m_counter, &PatternCounter::failed, this,
            [this](int, const QString& message) { countLabel->setText(message); });
    selectTextOnEntry(this);
    // Checks the default pattern and starts the first count.
    patternChanged();
}

void PatternDialog::patternChanged()
{
    const QString refusal = patternParameter().refusal(patternEdit->text());
    errorLabel->setText(refusal);
    errorLabel->setVisible(!refusal.isEmpty());
    // An empty refusal means the pattern is accepted, and only then is OK enabled.
    okButton->setEnabled(refusal.isEmpty());
    if (!refusal.isEmpty()) {
        // A refused pattern is not counted; the count that is running is stopped, so its result
        // never replaces the cleared label.
        m_counter->stop();
        countLabel->clear();
        return;
    }
    countLabel->setText(QStringLiteral("Counting..."));
    m_counter->count(patternEdit->text(), ignoreCaseTick->isChecked());
}

QStringList PatternDialog::commandLine() const
{
    // The checked button names the tool. Replace with Ignore case, a(b) and $1 gives
    // replace-matching --ignore-case a(b) $1, while Keep with x alone gives keep-matching x.
    QStringList line{replaceButton->isChecked() ? kReplace : deleteButton->isChecked() ? kDelete : kKeep};
    if (ignoreCaseTick->isChecked())
        line << QStringLiteral("--ignore-case");
    line << patternEdit->text();
    if (replaceButton->isChecked())
        line << replacementEdit->text();
    return line;
}

void PatternDialog::run()
{
    QStringList args = commandLine();
    // runListCommand takes the tool's name apart from its arguments.
    const QString tool = args.takeFirst();
    // The count is stopped first, so its result is not announced over the run.
    m_counter->stop();
    // The dialog closes only when the command ran to its end.
    if (CommandRunner::ranToEnd(runListCommand(m_form, this, tool, args)))
        accept();
    else
        patternChanged(); // the dialog stays: its count again

}

} // namespace ql
