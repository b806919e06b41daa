#pragma once
// Files with given bytes in a test's temporary folder, and the bytes a file holds.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Writes bytes to the file at path (made or emptied).
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// Writes bytes to the file name in dir and returns its path.
inline QString writeBytes(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    writeBytes(path, bytes);
    return path;
}

// The bytes of a file, or "(missing)" when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}
