#pragma once

#include "platform/file_picker.h"

#include <vector>

namespace tavrolo::testing {

/// Answers each dialog with the path a test set (none: the user cancelled) and records what
/// the dialog was opened with.
class FakeFilePicker final : public platform::FilePicker
{
public:
    struct Request
    {
        QString title;
        QString suggestedName;
        QStringList extensions;
    };

    QCoro::Task<std::optional<QString>> pickFileToOpen(QString title,
                                                       QStringList extensions) override
    {
        requests.push_back({std::move(title), {}, std::move(extensions)});
        // A copy: co_return of a member would move it out of the fake.
        std::optional<QString> answer = openPath;
        co_return answer;
    }

    QCoro::Task<std::optional<QString>>
    pickSaveLocation(QString title, QString suggestedName, QStringList extensions) override
    {
        requests.push_back({std::move(title), std::move(suggestedName), std::move(extensions)});
        std::optional<QString> answer = savePath;
        co_return answer;
    }

    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override
    {
        requests.push_back({std::move(title), {}, {}});
        std::optional<QString> answer = directoryPath;
        co_return answer;
    }

    /// Without files set, the default: openPath and the file read.
    QCoro::Task<std::optional<std::vector<platform::PickedFile>>>
    pickFilesWithBytes(QString title, QStringList extensions) override
    {
        if (!openFiles)
            co_return co_await FilePicker::pickFilesWithBytes(std::move(title),
                                                              std::move(extensions));
        requests.push_back({std::move(title), {}, std::move(extensions)});
        std::optional<std::vector<platform::PickedFile>> answer = *openFiles;
        co_return answer;
    }

    std::optional<QString> openPath;
    /// The files pickFilesWithBytes answers with (none inside: the user cancelled).
    std::optional<std::optional<std::vector<platform::PickedFile>>> openFiles;
    std::optional<QString> savePath;
    std::optional<QString> directoryPath;
    std::vector<Request> requests;
};

} // namespace tavrolo::testing
