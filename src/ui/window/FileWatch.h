#pragma once
// The document's file as another program may change it meanwhile. Its status (device,
// inode, size, modification time) is remembered after each open and save; when the window
// becomes active again and the file differs, an unmodified document is read again (the caret
// stays on its line) and a modified one asks first; a file deleted or moved away marks the
// document modified and says so in the status bar. A save over a file changed since asks
// before writing.
#include <QString>

#include <sys/stat.h>

namespace ql {

class TAppForm;

// A file's identity and state on disk: equal statuses, unchanged file.
struct FileStatus {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    friend bool operator==(const FileStatus& a, const FileStatus& b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
    friend bool operator!=(const FileStatus& a, const FileStatus& b) { return !(a == b); }
};

// What the window knows of its document's file on disk (TAppForm::watchedFile): the file as
// last opened or saved, and whether a check is asking the user now.
struct WatchedFile {
    QString name;
    FileStatus status;
    bool checking = false;
};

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
