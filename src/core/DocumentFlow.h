#pragma once
// The life of the one document: New, Open, Save, Save As, dropped files and the close query,
// with the save prompts that protect unsaved text. The order of questions and steps lives
// here; the window supplies the questions, dialogs, reading and writing through
// DocumentHost.
#include <QString>
#include <QStringList>
#include <optional>

namespace ql {

QString appCaption(); // the caption while no file is named
// AppCaption when fileName is empty, else its last path component + " - " + AppCaption.
QString documentCaption(const QString& fileName);

enum class SaveQuestion { BeforeReplacing, BeforeExit };
QString savePromptCaption(); // "Confirmation"
QString savePromptText(const QString& fileName, SaveQuestion situation);
QString ansiLossQuestion();  // asked before an ANSI write that would lose characters
QString untitledFileName();  // what the save dialog offers for a document without a file

enum class Answer { Yes, No, Cancel };

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual bool modified() const = 0;
    virtual void clearModified() = 0;
    virtual QString currentFileName() const = 0;
    virtual void setCurrentFileName(const QString& path) = 0;
    // Sets the window caption and the application title together.
    virtual void setCaption(const QString& caption) = 0;
    virtual Answer askSave(const QString& text) = 0;
    // The save dialog; initialName, when given, is what it starts with (else what it last held).
    virtual std::optional<QString> chooseSaveName(const std::optional<QString>& initialName) = 0;
    virtual std::optional<QString> chooseOpenName() = 0;
    // Writes the editor's text in the document's encoding: the one read, until the user ticks
    // another. False when the user declined the write (characters the encoding cannot
    // hold); throws ql::Error when the file cannot be created.
    virtual bool write(const QString& path) = 0;
    // Replaces the editor's text by the file's; throws ql::Error when it cannot be read.
    virtual void read(const QString& path) = 0;
    // Empties the editor without raising its change event and refreshes the status bar.
    virtual void emptyEditor() = 0;
    virtual void leaveUserKeyMode() = 0;
};

// Reads path into the editor and makes it the document's file. The name and caption change
// only once the read succeeded, so a failed read leaves the old document as it was.
void loadDocument(DocumentHost& host, const QString& path);
// Asks whether to save a modified document; true when the caller may go on.
bool offerToSave(DocumentHost& host, SaveQuestion situation);

void newDocument(DocumentHost& host);
void openDocument(DocumentHost& host);
void saveDocument(DocumentHost& host);
void saveDocumentAs(DocumentHost& host);
void openDroppedFiles(DocumentHost& host, const QStringList& paths);
// True when the window may close.
bool closeQuery(DocumentHost& host);

} // namespace ql
