#pragma once
// The main window's side of the document's life: the steps are core's (DocumentFlow), the
// editor, dialogs and files are the window's (WindowDocument.cpp).
#include "core/CodePage.h"

#include <QString>

namespace ql {

class DocumentHost;
class TAppForm;

// What the open and save dialogs remember between uses (TAppForm::documentDialogs).
struct DocumentDialogs {
    QString openName;
    QString saveName;
};

// Runs one of core's document steps (newDocument, openDocument, ...) on the window's document.
void onWindowDocument(TAppForm& form, void (*step)(DocumentHost&));
// Reads path into the editor and makes it the document's file, as an open does once the
// name is chosen. Throws ql::Error when the file cannot be read; the document stays.
void loadWindowDocument(TAppForm& form, const QString& path);
// Asks whether to save a modified document before another replaces it, as New does; true
// when the caller may go on.
bool offerToSaveWindowDocument(TAppForm& form);
// The encoding a save writes: the one the document was read in (UTF-8 without a mark and
// UTF-16 included) until the user picks one from the menu.
TextEncoding documentEncoding(TAppForm& form);
void setDocumentEncoding(TAppForm& form, TextEncoding encoding);
// A large file is being read: its text shows as it comes in a read-only view over the
// editor, which gets the document once it is whole. Items that act on the text wait.
bool documentOpening(TAppForm& form);
// The close query (save before closing?) and files dropped on the window open as documents.
void attachDocumentFlow(TAppForm& form);

} // namespace ql
