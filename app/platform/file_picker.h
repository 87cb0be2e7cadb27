#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::platform {

/// A chosen file with its contents; empty bytes when it could not be read.
struct PickedFile
{
    QString path;
    QByteArray bytes;
};

/// The system's file dialogs. Extensions are given without the dot ("json").
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    /// The files the user chose to open, with their bytes read, or none when cancelled. The
    /// desktop dialog offers one file; callers still take every file of the list, in order.
    /// By default pickFileToOpen and the file read on the calling thread.
    virtual QCoro::Task<std::optional<std::vector<PickedFile>>>
    pickFilesWithBytes(QString title, QStringList extensions);

    /// The path of one existing file the user chose, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFileToOpen(QString title,
                                                               QStringList extensions) = 0;
    /// The path the user chose to save to, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>>
    pickSaveLocation(QString title, QString suggestedName, QStringList extensions) = 0;
    /// The path of one existing folder the user chose, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickDirectory(QString title) = 0;
};

/// QFileDialog, opened without a nested event loop.
class DesktopFilePicker final : public FilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFileToOpen(QString title,
                                                       QStringList extensions) override;
    QCoro::Task<std::optional<QString>>
    pickSaveLocation(QString title, QString suggestedName, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override;
};

/// The picker registered in the service registry, else the desktop's.
[[nodiscard]] std::shared_ptr<FilePicker> filePicker();

} // namespace tavrolo::platform
