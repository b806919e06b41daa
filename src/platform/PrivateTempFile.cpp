#include "platform/PrivateTempFile.h"
#include "core/Error.h"
#include "platform/AppPaths.h"
#include "platform/SignalCleanup.h"

#include <QDir>

namespace ql {

PrivateTempFile::PrivateTempFile(const QString& nameTemplate)
    : m_file(QDir::isAbsolutePath(nameTemplate) ? nameTemplate : QDir(privateTempFolder()).filePath(nameTemplate))
{
}

PrivateTempFile::~PrivateTempFile() { keepOnSignal(m_slot); }

void PrivateTempFile::fail()
{
    throw Error(cannotCreateFileMessage(m_file.fileName().isEmpty() ? m_file.fileTemplate() : m_file.fileName(),
                                        m_file.errorString()));
}

void PrivateTempFile::open()
{
    if (m_file.isOpen())
        return;
    if (!m_file.open())
        fail();
    m_slot = removeOnSignal(m_file.fileName());
}

void PrivateTempFile::write(const QByteArray& bytes)
{
    open();
    if (!m_file.seek(0) || !m_file.resize(0) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail();
}

void PrivateTempFile::append(QByteArrayView bytes)
{
    open();
    if (!m_file.seek(m_file.size()) || m_file.write(bytes.data(), bytes.size()) != bytes.size())
        fail();
}

qint64 PrivateTempFile::read(qint64 offset, char* data, qint64 size)
{
    open();
    if (!m_file.flush() || !m_file.seek(offset))
        fail();
    const qint64 n = m_file.read(data, size);
    if (n < 0)
        throw Error(cannotOpenFileMessage(m_file.fileName(), m_file.errorString()));
    return n;
}

QString PrivateTempFile::fileName() const { return m_file.isOpen() ? m_file.fileName() : QString(); }

} // namespace ql
