#pragma once
// The document's file as another program may change it meanwhile. Its status (device,
// inode, size, modification time) is remembered after each open and save; when the window
// becomes active again and the file differs, an unmodified document is read again (the caret
// stays on its line) and a modified one asks first; a file deleted or moved away marks the
// document modified and says so in the status bar. A save over a file changed since asks
// before writing.
#include <QString>

namespace ql {

class TAppForm;

// Remembers the file after each open and save, and checks it when the window becomes active.
void watchDocumentFile(TAppForm& form);
// What the window does when it becomes active again; tests call it directly.
void checkDocumentFile(TAppForm& form);
// Asked before the document is written to path: true when the write may go on (path is not
// the document's file, is unchanged since it was opened or saved, or the user said so).
bool mayWriteDocumentFile(TAppForm& form, const QString& path);

QString changedOnDiskQuestion(const QString& fileName);
QString overwriteChangedQuestion(const QString& fileName);
QString fileGoneText(const QString& fileName);

} // namespace ql
