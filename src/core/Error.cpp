/*
 * Builds the error box text and the file messages that quote a path in double quotes followed by
 * the given reason.
 */
#include "core/Error.h"

namespace ql {

QString errorBoxText(const QString& text)
{
    // "Failed" gains a full stop; "Failed." or "Failed!" ("!" is 0x21) stays.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

QString cannotOpenFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString cannotCreateFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString cannotWriteFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
}

} // namespace ql
