/*
 * Wraps a QTemporaryFile that the first write, append, flush or read creates, in the private
 * folder unless the template is an absolute path. Creating it puts its name on the signal
 * handler's removal list under a slot that the destructor passes to keepOnSignal. Every failure
 * throws a create-file error.
 */
#include "platform/PrivateTempFile.h"
#include "core/Error.h"
#include "platform/AppPaths.h"
#include "platform/SignalCleanup.h"

#include <QDir>
#include <csignal>

namespace ql {

PrivateTempFile::PrivateTempFile(const QString& nameTemplate)
    : m_file(QDir::isAbsolutePath(nameTemplate) ? nameTemplate : QDir(privateTempFolder()).filePath(nameTemplate))
{
}

PrivateTempFile::~PrivateTempFile() { keepOnSignal(m_slot); }

void PrivateTempFile::fail()
{
    // Before a successful open the file has no name yet, so the template names it.
    throw Error(cannotCreateFileMessage(m_file.fileName().isEmpty() ? m_file.fileTemplate() : m_file.fileName(),
                                        m_file.errorString()));
}

void PrivateTempFile::open()
{
    if (m_file.isOpen())
        return;
    // A signal between the making of the file and its registration would leave it behind:
    // it waits until both are done.
    sigset_t held;
    sigset_t before;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &before);
    const bool opened = m_file.open();
    if (opened)
        m_slot = removeOnSignal(m_file.fileName());
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!opened)
        fail();
}

void PrivateTempFile::write(const QByteArray& bytes)
{
    open();
    // Truncating first keeps a shorter new content from ending in the old content's tail.
    if (!m_file.seek(0) || !m_file.resize(0) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail();
}

void PrivateTempFile::append(QByteArrayView bytes)
{
    open();
    if (!m_file.seek(m_file.size()) || m_file.write(bytes.data(), bytes.size()) != bytes.size())
        fail();
}

void PrivateTempFile::flush()
{
    open();
    if (!m_file.flush())
        fail();
}

qint64 PrivateTempFile::read(qint64 offset, char* data, qint64 size)
{
    open();
    // Buffered appends go out first, so the read sees them.
    if (!m_file.flush() || !m_file.seek(offset))
        fail();
    const qint64 n = m_file.read(data, size);
    if (n < 0)
        throw Error(cannotOpenFileMessage(m_file.fileName(), m_file.errorString()));
    return n;
}

QString PrivateTempFile::fileName() const { return m_file.isOpen() ? m_file.fileName() : QString(); }

} // namespace ql
