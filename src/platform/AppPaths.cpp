#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace ql {

QString executableDir() { return QCoreApplication::applicationDirPath(); }

QString besideExecutable(const QString& fileName)
{
    return QDir(executableDir()).filePath(fileName);
}

} // namespace ql
