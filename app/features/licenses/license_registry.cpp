#include "features/licenses/license_registry.h"

#include <QFile>

#include <stdexcept>

namespace tavrolo::licenses {
namespace {

constexpr char recordSeparator = '\x1e';

/// Paragraphs are runs of non-blank lines; their indentation is dropped.
QStringList paragraphsOf(const QString &text)
{
    QStringList paragraphs;
    QStringList lines;
    const auto flush = [&] {
        if (!lines.isEmpty())
            paragraphs << lines.join(QLatin1Char('\n'));
        lines.clear();
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            flush();
        else
            lines << trimmed;
    }
    flush();
    return paragraphs;
}

} // namespace

std::vector<LicenseEntry> parseLicenseRegistry(const QByteArray &registry)
{
    std::vector<LicenseEntry> entries;
    if (registry.trimmed().isEmpty())
        return entries;
    if (!registry.startsWith(recordSeparator))
        throw std::runtime_error("The licence registry does not start with a record");
    for (const QByteArray &record : registry.mid(1).split(recordSeparator)) {
        const qsizetype end = record.indexOf('\n');
        const QString header = QString::fromUtf8(end < 0 ? record : record.left(end));
        QStringList packages = header.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (packages.isEmpty())
            throw std::runtime_error("A licence record names no package");
        entries.push_back(
            {std::move(packages),
             paragraphsOf(end < 0 ? QString() : QString::fromUtf8(record.mid(end + 1)))});
    }
    return entries;
}

std::vector<LicenseEntry> loadLicenseRegistry()
{
    QFile file(QStringLiteral(":/tavrolo/licenses/registry.txt"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The licence registry cannot be read: "
                                 + file.errorString().toStdString());
    return parseLicenseRegistry(file.readAll());
}

QString licenseTitle(const LicenseEntry &entry)
{
    return entry.packages.join(QStringLiteral(", "));
}

QString licenseText(const LicenseEntry &entry)
{
    return entry.paragraphs.join(QLatin1Char('\n'));
}

QString licenseExportText(const std::vector<LicenseEntry> &entries)
{
    const QString rule = QString(40, QChar(0x2500));
    const QString doubleRule = QString(80, QChar(0x2550));
    QString text;
    for (const LicenseEntry &entry : entries) {
        text += QStringLiteral("Package: ") + licenseTitle(entry) + QLatin1Char('\n');
        text += rule + QLatin1Char('\n');
        text += licenseText(entry) + QLatin1Char('\n');
        text += QLatin1Char('\n') + doubleRule + QStringLiteral("\n\n");
    }
    return text;
}

} // namespace tavrolo::licenses
