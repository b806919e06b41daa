#pragma once
// Where the program keeps its own files: beside the executable.
#include <QString>

namespace ql {

QString executableDir();
QString besideExecutable(const QString& fileName);

} // namespace ql
