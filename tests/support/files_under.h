#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

namespace tavrolo::testing {

/// The files under `folder` and its subfolders whose names match one of `patterns`, in path
/// order.
inline QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

} // namespace tavrolo::testing
