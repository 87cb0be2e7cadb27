#include "features/dashboard/legacy_dashboard_files.h"

#include "common/ordered_json_parse.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <string_view>

namespace tavrolo::dashboard {

namespace {

/// Why a legacy file's content is not a dashboard; empty when it is one.
QString decodeLegacyDashboard(const QByteArray &bytes, std::vector<Dashboard> &into)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return QStringLiteral("the file is not valid UTF-8");
    }
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const auto json = common::parseOrderedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (json.is_discarded()) {
        return QStringLiteral("invalid JSON");
    }
    auto dashboard = Dashboard::fromMap(json);
    if (!dashboard) {
        const auto &error = dashboard.error();
        return error.key.isEmpty() ? error.message
                                   : error.key + QStringLiteral(": ") + error.message;
    }
    into.push_back(std::move(*dashboard));
    return {};
}

void quarantineCorruptFile(const QString &path)
{
    const QString target = path + QStringLiteral(".corrupt");
    QFile::remove(target);
    QFile file(path);
    if (!file.rename(target)) {
        logging::getLogger().warning(
            QStringLiteral("Could not quarantine corrupt legacy dashboard ") + path,
            file.errorString());
    }
}

} // namespace

LegacyDashboardReadFailure::LegacyDashboardReadFailure(storage::FileSystemError error)
    : std::runtime_error(error.toString().toStdString())
    , m_error(std::move(error))
{}

std::vector<QString> legacyDashboardFiles(const QString &folder)
{
    std::vector<QString> paths;
    const QDir dir(folder);
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !entry.isSymLink()
            && entry.fileName().endsWith(QLatin1String(".json"))) {
            paths.push_back(entry.filePath());
        }
    }
    return paths;
}

std::vector<Dashboard> readLegacyDashboards(const QString &folder, const LegacyFileReader &readFile)
{
    std::vector<Dashboard> dashboards;
    for (const QString &path : legacyDashboardFiles(folder)) {
        auto bytes = readFile(path);
        if (!bytes) {
            logging::getLogger().warning(QStringLiteral("Could not read legacy dashboard ") + path
                                             + QStringLiteral("; leaving it in place"),
                                         bytes.error().toString());
            throw LegacyDashboardReadFailure(bytes.error());
        }
        const QString problem = decodeLegacyDashboard(*bytes, dashboards);
        if (!problem.isEmpty()) {
            logging::getLogger().error(QStringLiteral("Failed to decode legacy dashboard ") + path,
                                       problem);
            quarantineCorruptFile(path);
        }
    }
    return dashboards;
}

} // namespace tavrolo::dashboard
