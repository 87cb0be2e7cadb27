#pragma once

#include <QString>

#include <span>

namespace tavrolo::agent {

/// One quantised model file the application offers for the on-device provider.
struct BundledModel
{
    /// Stable; stored in the settings as bundledModelId.
    QString id;
    QString displayName;
    /// The file's name in the models folder.
    QString fileName;
    QString downloadUrl;
    /// The size shown to the user.
    qint64 approxSizeBytes = 0;
    /// The size the downloaded file must have, within 1 MiB.
    qint64 expectedSizeBytes = 0;
    /// Lower-case hexadecimal.
    QString sha256;

    /// A download that receives more than this is stopped.
    [[nodiscard]] qint64 sizeCapBytes() const { return expectedSizeBytes + 32LL * 1024 * 1024; }
};

/// The catalogue in the order the model picker lists it.
[[nodiscard]] std::span<const BundledModel> bundledModels();

/// The entry with exactly that id; the first entry when there is none.
[[nodiscard]] const BundledModel &bundledModelById(const QString &id);

/// "731 MB" below 1024 megabytes, "1.19 GB" from there on.
[[nodiscard]] QString approxSizeLabel(qint64 bytes);
[[nodiscard]] QString approxSizeLabel(const BundledModel &model);

} // namespace tavrolo::agent
