/*
 * Finds old dashboard files in a folder, reads them and turns them into dashboards. The work runs
 * in three steps: all files are read, then their bytes are decoded, on the pool if there is one,
 * and only then are bad files renamed. A file that cannot be read throws in the first step, before
 * any file has been touched.
 */
#include "features/dashboard/legacy_dashboard_files.h"

#include "common/capped_json_parse.h"
#include "logging/log_manager.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <optional>
#include <string_view>

namespace tavrolo::dashboard {

namespace {

/// A legacy file's dashboard, or why its content is none (nothing for an empty file).
struct DecodedLegacyFile
{
    // At most one of the two is set: a dashboard with an empty problem, or a problem without a
    // dashboard. Both are empty for a file with nothing in it.
    std::optional<Dashboard> dashboard;
    QString problem;
};

/// Pure, so files are decoded on any thread.
DecodedLegacyFile decodeLegacyDashboard(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The type must be QString and not auto: decode returns a lazy object, and hasError tells
    // something only once the conversion has run. The text serves just for the empty test; the
    // JSON parser gets the bytes.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return {std::nullopt, QStringLiteral("the file is not valid UTF-8")};
    }
    // White space alone counts as empty too, so such a file is neither reported nor renamed.
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const auto json = common::parseCappedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        dashboardJsonCaps);
    if (!json) {
        return {std::nullopt,
                QStringLiteral("invalid JSON: ") + QString::fromStdString(json.error())};
    }
    auto dashboard = Dashboard::fromMap(json.value());
    if (!dashboard) {
        const auto &error = dashboard.error();
        // Joins key and message into one line, such as "widgets[1]: expected a map".
        return {std::nullopt,
                error.key.isEmpty() ? error.message
                                    : error.key + QStringLiteral(": ") + error.message};
    }
    return {std::move(*dashboard), {}};
}

// "a.json" becomes "a.json.corrupt", which no longer ends in ".json", so the next listing passes
// it by. If the rename fails, the file keeps its name and will be listed again.
void quarantineCorruptFile(const QString &path)
{
    const QString target = path + QStringLiteral(".corrupt");
    // QFile::rename does not overwrite, so an earlier quarantined file of the same name is deleted
    // first.
    QFile::remove(target);
    QFile file(path);
    if (!file.rename(target)) {
        logging::getLogger().warning(
            QStringLiteral("Could not quarantine corrupt legacy dashboard ") + path,
            file.errorString());
    }
}

} // namespace

// The base is built before the member, so the error is still whole when its text is taken.
LegacyDashboardReadFailure::LegacyDashboardReadFailure(storage::FileSystemError error)
    : std::runtime_error(error.toString().toStdString())
    , m_error(std::move(error))
{}

// The ending is compared with case, so "A.JSON" is left out. A folder that does not exist gives an
// empty list.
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

// The parameters are taken by value because the coroutine's frame must own them across the
// suspension.
QCoro::Task<std::vector<Dashboard>> readLegacyDashboards(QString folder,
                                                         LegacyFileReader readFile,
                                                         std::shared_ptr<runtime::WorkerPool> pool)
{
    const std::vector<QString> paths = legacyDashboardFiles(folder);
    std::vector<QByteArray> contents;
    contents.reserve(paths.size());
    for (const QString &path : paths) {
        auto bytes = readFile(path);
        if (!bytes) {
            logging::getLogger().warning(QStringLiteral("Could not read legacy dashboard ") + path
                                             + QStringLiteral("; leaving it in place"),
                                         bytes.error().toString());
            throw LegacyDashboardReadFailure(bytes.error());
        }
        contents.push_back(std::move(*bytes));
    }
    auto decodeTask =
        runtime::mapInSlices(std::move(pool), std::move(contents), decodeLegacyDashboard);
    std::vector<DecodedLegacyFile> decoded = co_await std::move(decodeTask);
    std::vector<Dashboard> dashboards;
    // paths[i] names the file of decoded[i], which relies on results in input order with none left
    // out.
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i].problem.isEmpty()) {
            logging::getLogger().error(QStringLiteral("Failed to decode legacy dashboard ")
                                           + paths[i],
                                       decoded[i].problem);
            quarantineCorruptFile(paths[i]);
        } else if (decoded[i].dashboard) {
            dashboards.push_back(std::move(*decoded[i].dashboard));
        }
    }
    co_return dashboards;
}

} // namespace tavrolo::dashboard
