#include "platform/PrivateTempFile.h"
#include "core/Error.h"
#include "platform/AppPaths.h"
#include "platform/SignalCleanup.h"

#include <QDir>

namespace ql {

PrivateTempFile::PrivateTempFile(const QString& nameTemplate)
    : m_file(QDir(privateTempFolder()).filePath(nameTemplate))
{
}

PrivateTempFile::~PrivateTempFile() { keepOnSignal(m_slot); }

void PrivateTempFile::write(const QByteArray& bytes)
{
    const auto fail = [this] {
        throw Error(cannotCreateFileMessage(m_file.fileName().isEmpty() ? m_file.fileTemplate() : m_file.fileName(),
                                            m_file.errorString()));
    };
    if (!m_file.isOpen()) {
        if (!m_file.open())
            fail();
        m_slot = removeOnSignal(m_file.fileName());
    }
    if (!m_file.seek(0) || !m_file.resize(0) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail();
}

QString PrivateTempFile::fileName() const { return m_file.isOpen() ? m_file.fileName() : QString(); }

} // namespace ql
