#pragma once
// Prompts for tests: every call is recorded, and the answers are taken in order from the
// queues the test fills. A prompt that needs an answer when its queue is empty answers
// Cancel (or nullopt) and is counted in unanswered, so a test can tell it happened.
#include "ui/window/Prompts.h"

#include <deque>
#include <vector>

namespace ql {

class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Message, Error, Information, Question, Confirm, OpenFile, SaveFile, Font, Colour,
                      Print, PrintSetup };
    struct Call {
        Kind kind;
        QString caption;           // questions and information boxes
        QString text;              // messages, errors, questions
        FileDialogRequest request; // file dialogs
        Answer enterAnswers = Answer::Yes; // confirmations: what Enter would answer
    };

    std::vector<Call> calls;
    int unanswered = 0;

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> fileNames;
    std::deque<std::optional<FontChoice>> fonts;
    std::deque<std::optional<QColor>> colours;
    // The print dialog prints to the PDF file named here; nullopt cancels the dialog.
    std::deque<std::optional<QString>> printers;

    // The texts of the calls of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList messages() const { return texts(Kind::Message); }
    QStringList errors() const { return texts(Kind::Error); }
    int count(Kind kind) const;

    void showMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    Answer question(const QString& caption, const QString& text) override;
    // Recorded and answered as the other question; the third answer is Cancel.
    Answer question(const QString& caption, const QString& text, const QString& laterCaption) override;
    // Takes its answer from answers: Yes is true, anything else false.
    using Prompts::confirm;
    bool confirm(const QString& caption, const QString& text, Answer enterAnswers) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    bool printDialog(QPrinter& printer) override;
    void printSetupDialog(QPrinter& printer) override;

private:
    template <class T>
    T take(std::deque<T>& queue, T fallback);
};

} // namespace ql
