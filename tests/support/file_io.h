#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavrolo::testing {

/// Writes the whole file, replacing what was there and creating its folder; a failed write
/// fails the test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

/// The whole file; empty when it cannot be read.
inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The whole file as the byte vector the decoders take; empty when it cannot be read.
inline std::vector<std::uint8_t> readFileByteVector(const QString &path)
{
    const QByteArray bytes = readFileBytes(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace tavrolo::testing
