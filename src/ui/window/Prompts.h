#pragma once
// Every message box, question and common dialog the program shows goes through this
// interface: the application passes DialogPrompts, tests pass ScriptedPrompts.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace ql {

struct FileDialogRequest {
    QString fileName;      // the name the dialog starts with (may hold a folder)
    QString filter;        // Qt form: "Text Files (*.txt);;All Files (*)"
    QString defaultSuffix; // added when the user types a name without one
    QString title;         // empty: the dialog's own
    // The window the dialog belongs to; null: the main window. A tool window that stays on
    // top names itself, or the dialog could open behind it.
    QWidget* owner = nullptr;
    // The dialog shows a preview of the picture under the cursor.
    bool picturePreview = false;
};

struct FontChoice {
    QFont font;                   // face, size, style, strike-out, underline
    QColor colour;                // the text colour shown in the dialog
    bool colourPicked = false;    // the user chose a colour in the dialog
};

class Prompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    // A modal box with the application title as caption, the text and an OK button.
    virtual void showMessage(const QString& text) = 0;
    // The standard error box: the text as given, the application title, an error icon, OK.
    virtual void errorBox(const QString& text) = 0;
    // An information box with the given caption and an OK button.
    virtual void information(const QString& caption, const QString& text) = 0;
    // Yes / No / Cancel with a question icon. Closing the box answers Cancel.
    virtual Answer question(const QString& caption, const QString& text) = 0;
    // The same with the third button named laterCaption (a choice put off, not a cancel).
    virtual Answer question(const QString& caption, const QString& text, const QString& laterCaption) = 0;
    // Yes / No with a question icon; true for Yes. Closing the box answers No. Enter answers
    // enterAnswers (Yes or No): No where Yes would throw away the user's work.
    virtual bool confirm(const QString& caption, const QString& text, Answer enterAnswers) = 0;
    bool confirm(const QString& caption, const QString& text) { return confirm(caption, text, Answer::Yes); }
    // nullopt when the dialog is cancelled.
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    // Several files to open at once; empty when cancelled. By default the one file openFileName gives.
    virtual QStringList openFileNames(const FileDialogRequest& request)
    {
        const std::optional<QString> one = openFileName(request);
        return one ? QStringList{*one} : QStringList();
    }
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // The print dialog: sets up printer for the job; false when cancelled.
    virtual bool printDialog(QPrinter& printer) = 0;
    // The printer-setup dialog: what is chosen stays in printer for the next print.
    virtual void printSetupDialog(QPrinter& printer) = 0;
};

} // namespace ql
