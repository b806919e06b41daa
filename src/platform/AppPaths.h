#pragma once
// Where the program keeps its own files. Installed, the folder of the executable is read-only
// and shared, so settings go to the user's configuration folder, shipped files are looked up
// in share/quillory, and scratch files are private temporary files.
#include <QString>

namespace ql {

QString executableDir();

// The folder of "settings.ini", the extraction template and the last download: exeDir when a
// "settings.ini" already sits there and exeDir is writable (portable use), otherwise
// $XDG_CONFIG_HOME/quillory (~/.config/quillory by default).
QString settingsFolderFor(const QString& exeDir);
// The same for the running executable; the folder is created when missing.
QString settingsFolder();

// A file shipped with the program: beside the executable (the build folder), in
// ../share/quillory (installed under any prefix) or in quillory/ of the system's data folders.
// When none has it, the path beside the executable.
QString dataFileFor(const QString& exeDir, const QString& name);
QString dataFile(const QString& name);

// The user's runtime folder when there is one, else the temporary folder.
QString privateTempFolder();
// The temporary folder (TMPDIR, else /tmp) for scratch files as large as an input: the
// runtime folder is often a small one in memory.
QString bulkTempFolder();

} // namespace ql
