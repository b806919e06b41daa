#pragma once
// The one error type of the program: it carries the text the user sees. Handlers let it
// propagate to the main window's guard, which shows the standard error box.
#include <QString>
#include <exception>

namespace ql {

class Error : public std::exception {
public:
    explicit Error(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The text of the standard error box: a full stop is added when the last character is
// above "." in code order.
QString errorBoxText(const QString& text);

// Platform messages quoted by the program.
QString cannotOpenFileMessage(const QString& path, const QString& reason);
QString cannotCreateFileMessage(const QString& path, const QString& reason);
QString cannotWriteFileMessage(const QString& path, const QString& reason);

} // namespace ql
