#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::licenses {

/// The licence of one or more packages: one text shared by all of them.
struct LicenseEntry
{
    QStringList packages;
    QStringList paragraphs;

    bool operator==(const LicenseEntry &) const = default;
};

/// The registry's records in their order. Throws std::runtime_error for text that is no
/// registry.
[[nodiscard]] std::vector<LicenseEntry> parseLicenseRegistry(const QByteArray &registry);

/// The registry built into the application. Throws std::runtime_error when it cannot be read.
[[nodiscard]] std::vector<LicenseEntry> loadLicenseRegistry();

/// The title of an entry's item: its package names joined by ", ".
[[nodiscard]] QString licenseTitle(const LicenseEntry &entry);

/// The entry's paragraphs joined by line breaks.
[[nodiscard]] QString licenseText(const LicenseEntry &entry);

/// The text of the exported file: per entry its packages, a rule, its paragraphs and a
/// double rule.
[[nodiscard]] QString licenseExportText(const std::vector<LicenseEntry> &entries);

} // namespace tavrolo::licenses
