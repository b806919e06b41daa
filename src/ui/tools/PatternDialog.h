#pragma once
// "Pattern Filter": keep, delete or change the lines a Perl-compatible pattern matches. While
// the pattern is typed the dialog counts the lines it matches, on a worker: each change of
// the pattern or of "Ignore case" stops the count going and starts a new one. A pattern the
// matcher refuses shows its reason and offset, and "OK" waits for a good one.
#include "core/Progress.h"
#include "core/TextBuffer.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ql {

class TAppForm;

// Counts a pattern's matching lines of a text on its own worker, one count at a time; a new
// count stops the one going. Only the latest count's result is announced.
class PatternCounter : public QObject {
    Q_OBJECT
public:
    explicit PatternCounter(TextSnapshot document, QObject* parent = nullptr);
    // Stops the count going and waits for its worker.
    ~PatternCounter() override;

    // Starts counting pattern; the count going (if any) is asked to stop.
    void count(const QString& pattern, bool ignoreCase);
    // Stops the count going; its result is not announced.
    void stop();
    // The number of the latest count (from 1).
    int latest() const { return m_latest; }
    // The number of the last count whose result was announced (0: none yet).
    int announced() const { return m_announced; }

    // Called on the worker at each progress report of count number run; lets a test hold a
    // count at a point it chooses.
    using Observer = std::function<void(int run, qint64 done, qint64 total)>;
    void setReportObserver(Observer observer);

signals:
    // The latest count's result.
    void counted(int run, qsizetype matching, qsizetype lines);
    // The latest count failed (the pattern backtracks too much, ...).
    void failed(int run, const QString& message);
    // A count was stopped before its end (a later one replaced it). A count that ended
    // after a later one began is not announced at all.
    void stopped(int run);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    int m_latest = 0;
    int m_announced = 0;
    std::shared_ptr<Progress> m_going;
};

class PatternDialog : public QDialog {
    Q_OBJECT
public:
    explicit PatternDialog(TAppForm& form);

    QLineEdit* patternEdit;
    QRadioButton* keepButton;
    QRadioButton* deleteButton;
    QRadioButton* replaceButton;
    QLineEdit* replacementEdit;
    QCheckBox* ignoreCaseTick;
    QLabel* countLabel;  // "12 of 100 lines match", or how far the count is
    QLabel* errorLabel;  // the matcher's refusal of the pattern, with its offset
    QPushButton* okButton;
    QPushButton* cancelButton;

    PatternCounter& counter() { return *m_counter; }
    // The command line "OK" runs now: the tool's name first.
    QStringList commandLine() const;

private:
    void patternChanged();
    void run();

    TAppForm& m_form;
    PatternCounter* m_counter;
};

} // namespace ql
