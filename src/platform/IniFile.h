#pragma once
// The settings store: an INI file read and rewritten line by line. Sections and keys are
// found without regard to (ASCII) case, blanks around names and values are ignored, and a
// write replaces or adds one line, keeping every other line as it was. Nothing is cached:
// each read looks at the file, each write goes to it at once.
#include "core/CodePage.h"

#include <QString>

namespace ql {

class IniFile {
public:
    IniFile(QString path, CodePage ansi);

    const QString& path() const { return m_path; }

    // The value, or the empty string when the file, the section or the key is missing.
    // Values longer than 2047 characters are cut.
    QString ReadString(const QString& section, const QString& key) const;
    // Throws ql::Error("Unable to write to <path>") when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);

private:
    QString m_path;
    CodePage m_ansi;
};

} // namespace ql
