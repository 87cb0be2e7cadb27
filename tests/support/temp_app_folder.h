/*
 * Points the application directory at a fresh temporary folder while an instance lives and clears
 * the override when it ends, so instances must not overlap: the first to end clears it for both.
 */
#pragma once

#include "config/app_directory.h"

#include <QTemporaryDir>

namespace tavrolo::testing {

/// A temporary application folder for the life of a test.
class TempAppFolder final
{
public:
    TempAppFolder() { config::setTavroloAppDirectoryOverride(m_dir.path()); }

    ~TempAppFolder() { config::setTavroloAppDirectoryOverride({}); }

    TempAppFolder(const TempAppFolder &) = delete;
    TempAppFolder &operator=(const TempAppFolder &) = delete;

    [[nodiscard]] QString path() const { return m_dir.path(); }

    [[nodiscard]] QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace tavrolo::testing
