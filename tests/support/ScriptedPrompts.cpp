/*
 * Implements the recording prompts: each override appends a Call to calls, and those that must
 * answer pull the next value from their own queue through take. Both question overloads and
 * confirm share answers, both file dialogs share fileNames, and printDialog consumes printers,
 * pointing the printer at a PDF file. texts and count read calls back for assertions.
 */
#include "support/ScriptedPrompts.h"

#include <QPrinter>
#include <QStringList>

namespace ql {

// Returns and removes the queue's front; an empty queue counts the call in unanswered and yields
// fallback, so the order in which the code under test prompts decides which queued value each
// prompt gets.
template <class T>
T ScriptedPrompts::take(std::deque<T>& queue, T fallback)
{
    if (queue.empty()) {
        ++unanswered;
        return fallback;
    }
    // Swapped out rather than moved: GCC 12 takes a moved-from std::optional<QString> for
    // uninitialised.
    std::swap(fallback, queue.front());
    queue.pop_front();
    return fallback;
}

QStringList ScriptedPrompts::texts(Kind kind) const
{
    QStringList out;
    for (const Call& c : calls)
        if (c.kind == kind)
            out.append(c.text);
    return out;
}

int ScriptedPrompts::count(Kind kind) const
{
    int n = 0;
    for (const Call& c : calls)
        n += c.kind == kind;
    return n;
}

void ScriptedPrompts::showMessage(const QString& text) { calls.push_back({Kind::Message, {}, text, {}}); }
void ScriptedPrompts::errorBox(const QString& text) { calls.push_back({Kind::Error, {}, text, {}}); }

void ScriptedPrompts::information(const QString& caption, const QString& text)
{
    calls.push_back({Kind::Information, caption, text, {}});
}

Prompts::Answer ScriptedPrompts::question(const QString& caption, const QString& text)
{
    calls.push_back({Kind::Question, caption, text, {}});
    return take(answers, Answer::Cancel);
}

// The later caption is dropped, and the call is recorded once, as a plain Question.
Prompts::Answer ScriptedPrompts::question(const QString& caption, const QString& text, const QString&)
{
    return question(caption, text);
}

bool ScriptedPrompts::confirm(const QString& caption, const QString& text, Answer enterAnswers)
{
    calls.push_back({Kind::Confirm, caption, text, {}, enterAnswers});
    // An empty answers queue gives No, so an unscripted confirmation reads as refused.
    return take(answers, Answer::No) == Answer::Yes;
}

std::optional<QString> ScriptedPrompts::openFileName(const FileDialogRequest& request)
{
    calls.push_back({Kind::OpenFile, {}, {}, request});
    return take(fileNames, std::optional<QString>());
}

std::optional<QString> ScriptedPrompts::saveFileName(const FileDialogRequest& request)
{
    calls.push_back({Kind::SaveFile, {}, {}, request});
    return take(fileNames, std::optional<QString>());
}

std::optional<FontChoice> ScriptedPrompts::chooseFont(const FontChoice& initial)
{
    calls.push_back({Kind::Font, {}, initial.font.family(), {}});
    return take(fonts, std::optional<FontChoice>());
}

std::optional<QColor> ScriptedPrompts::chooseColour(const QColor& initial)
{
    calls.push_back({Kind::Colour, {}, initial.name(), {}});
    return take(colours, std::optional<QColor>());
}

bool ScriptedPrompts::printDialog(QPrinter& printer)
{
    calls.push_back({Kind::Print, {}, {}, {}});
    // A nullopt, whether queued or from an empty queue, cancels; otherwise the printer writes PDF
    // to the named file.
    const std::optional<QString> pdf = take(printers, std::optional<QString>());
    if (!pdf)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*pdf);
    return true;
}

void ScriptedPrompts::printSetupDialog(QPrinter&) { calls.push_back({Kind::PrintSetup, {}, {}, {}}); }

} // namespace ql
