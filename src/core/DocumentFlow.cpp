/*
 * Runs New, Open, Save, Save As, dropped files and closing through a DocumentHost, keeping file
 * name, modified flag and caption in step. Every command that replaces or closes the document
 * first calls offerToSave and stops when it returns false. Saving under a chosen name and loading
 * both set the name, clear the flag and recompute the caption.
 */
#include "core/DocumentFlow.h"

#include <QFileInfo>

namespace ql {

QString appCaption() { return QStringLiteral("Velbrook - Quillory 2.2"); }

QString documentCaption(const QString& fileName)
{
    if (fileName.isEmpty())
        return appCaption();
    // Only the last path component shows: "C:/docs/a.txt" gives "a.txt - " and the app caption.
    return QFileInfo(fileName).fileName() + QStringLiteral(" - ") + appCaption();
}

QString savePromptCaption() { return QStringLiteral("Confirmation"); }

QString savePromptText(const QString& fileName, SaveQuestion situation)
{
    const bool exit = situation == SaveQuestion::BeforeExit;
    if (fileName.isEmpty())
        return exit ? QStringLiteral("Do you want to save the current file before exit?")
                    : QStringLiteral("Do you want to save the current file?");
    // Unlike the caption, the prompt quotes the whole held path.
    return QStringLiteral("Do you want to save ") + fileName
        + (exit ? QStringLiteral(" before exit?") : QStringLiteral("?"));
}

QString ansiLossQuestion()
{
    return QStringLiteral(
        "Some characters cannot be saved in the ANSI code page and will be lost. Save anyway?");
}

QString untitledFileName() { return QStringLiteral("Noname"); }

namespace {

// Writes the document under path and makes path its file; false when the user declined.
bool saveUnder(DocumentHost& host, const QString& path)
{
    if (!host.write(path))
        return false;
    host.setCurrentFileName(path);
    host.clearModified();
    host.setCaption(documentCaption(path));
    return true;
}

void reset(DocumentHost& host)
{
    host.clearModified();
    host.setCurrentFileName(QString());
    host.emptyEditor();
    host.setCaption(appCaption());
}

} // namespace

void loadDocument(DocumentHost& host, const QString& path)
{
    host.read(path);
    host.setCurrentFileName(path);
    host.clearModified();
    host.setCaption(documentCaption(path));
}

bool offerToSave(DocumentHost& host, SaveQuestion situation)
{
    if (!host.modified())
        return true;
    const QString name = host.currentFileName();
    switch (host.askSave(savePromptText(name, situation))) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    }
    // A known file is written in place; otherwise the save dialog decides, and cancelling it stops
    // the caller as Cancel would.
    if (!name.isEmpty())
        return saveUnder(host, name);
    const auto chosen = host.chooseSaveName(std::nullopt);
    return chosen && saveUnder(host, *chosen);
}

void newDocument(DocumentHost& host)
{
    // User key mode is left before the question, even if the user then cancels.
    host.leaveUserKeyMode();
    if (offerToSave(host, SaveQuestion::BeforeReplacing))
        reset(host);
}

void openDocument(DocumentHost& host)
{
    host.leaveUserKeyMode();
    if (!offerToSave(host, SaveQuestion::BeforeReplacing))
        return;
    if (const auto chosen = host.chooseOpenName())
        loadDocument(host, *chosen);
}

void saveDocument(DocumentHost& host)
{
    const QString name = host.currentFileName();
    if (name.isEmpty()) {
        saveDocumentAs(host);
        return;
    }
    // Name and caption already match, so only the modified flag changes; a declined write leaves
    // it set.
    if (host.write(name))
        host.clearModified();
}

void saveDocumentAs(DocumentHost& host)
{
    const QString name = host.currentFileName();
    const auto chosen = host.chooseSaveName(name.isEmpty() ? untitledFileName() : name);
    if (chosen)
        saveUnder(host, *chosen);
}

void openDroppedFiles(DocumentHost& host, const QStringList& paths)
{
    // Once one path has loaded, the document is unmodified, so later paths load without a question
    // and the last loaded stays.
    for (const QString& path : paths)
        if (offerToSave(host, SaveQuestion::BeforeReplacing))
            loadDocument(host, path);
}

bool closeQuery(DocumentHost& host) { return offerToSave(host, SaveQuestion::BeforeExit); }

} // namespace ql
