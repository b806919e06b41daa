#pragma once
// The settings store: an INI file read and rewritten line by line. Sections and keys are
// found without regard to (ASCII) case, blanks around names and values are ignored, and a
// write replaces or adds one line, keeping every other line as it was. The file is read once,
// at the first read; each write reads it afresh, goes to it at once and becomes what later
// reads see.
#include "core/CodePage.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace ql {

class IniFile {
public:
    IniFile(QString path, CodePage ansi);
    ~IniFile();

    const QString& path() const { return m_path; }

    // The value, or the empty string when the file, the section or the key is missing.
    // Values longer than 2047 characters are cut. Throws ql::Error("Cannot open file ...")
    // when the file is there but no regular file, or too large (once: later reads see none).
    QString ReadString(const QString& section, const QString& key) const;
    // Throws ql::Error("Unable to write to <path>") when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section, in that order, in one rewrite of the file: each write
    // waits for the disk, so a list of values is written at once.
    void WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& keyValues);

private:
    struct Held {
        QString text;
        std::vector<QStringView> lines; // into text
    };
    QString currentText() const;
    void remember(QString text) const;

    QString m_path;
    CodePage m_ansi;
    mutable std::unique_ptr<Held> m_held;
};

} // namespace ql
