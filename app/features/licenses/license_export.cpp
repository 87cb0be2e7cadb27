#include "features/licenses/license_export.h"

#include "platform/file_picker.h"

#include <QSaveFile>

namespace tavrolo::licenses {

QCoro::Task<LicenseExportResult>
exportLicensesToFile(std::shared_ptr<platform::FilePicker> picker,
                     std::function<std::vector<LicenseEntry>()> loader)
{
    using Outcome = LicenseExportResult::Outcome;
    if (!picker)
        picker = platform::filePicker();
    if (!loader)
        loader = loadLicenseRegistry;
    std::vector<LicenseEntry> entries;
    try {
        entries = loader();
    } catch (const std::exception &error) {
        co_return LicenseExportResult{Outcome::Failed, {}, QString::fromUtf8(error.what())};
    }
    // Built outside the co_await: GCC rejects these literals inside the awaited call.
    const QString title = QStringLiteral("Choose folder to save licenses");
    const QString suggested = QStringLiteral("licenses.txt");
    const QStringList extensions{QStringLiteral("txt")};
    const std::optional<QString> path =
        co_await picker->pickSaveLocation(title, suggested, extensions);
    if (!path)
        co_return LicenseExportResult{};
    QSaveFile file(*path);
    const QByteArray bytes = licenseExportText(entries).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return LicenseExportResult{Outcome::Failed, *path, file.errorString()};
    co_return LicenseExportResult{Outcome::Written, *path, {}};
}

} // namespace tavrolo::licenses
