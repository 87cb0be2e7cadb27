/*
 * Reads single export files under a size cap and sorts them into kinds by name. The object from
 * createGarminFileImpl holds only a path and two caps; each read opens the file anew and returns
 * its content or an error text. getFileType looks at the name and opens nothing.
 */
#include "features/integrations/export_archive/garmin_file.h"

#include "logging/log_manager.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrolo::export_archive {

namespace {

using common::Failure;

class IoGarminFile final : public GarminFile
{
public:
    IoGarminFile(QString path, std::int64_t maxJson, std::int64_t maxFit)
        : m_path(std::move(path))
        , m_maxJson(maxJson)
        , m_maxFit(maxFit)
    {}

    [[nodiscard]] QString path() const override { return m_path; }

    [[nodiscard]] common::Result<QByteArray, QString> readAsBytes() const override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return Failure{file.errorString()};
        // Every name that does not end in ".json" gets the FIT cap, whatever the file holds.
        const std::int64_t limit =
            m_path.toLower().endsWith(QStringLiteral(".json")) ? m_maxJson : m_maxFit;
        // Refuses by the reported size first, so an oversized file costs no memory.
        if (file.size() > limit) {
            const QString message = QStringLiteral("File too large to read (")
                                    + QString::number(file.size()) + QStringLiteral(" bytes): ")
                                    + m_path;
            logging::getLogger().warning(message);
            return Failure{message};
        }
        // Read at most one byte past the limit: a file that grew since size() is refused too.
        QByteArray bytes = file.read(limit + 1);
        if (bytes.size() > limit) {
            const QString message = QStringLiteral("File too large to read: ") + m_path;
            logging::getLogger().warning(message);
            return Failure{message};
        }
        // A failed read returns a short or empty array, so without asking for the error it would
        // pass as the content of a small file.
        if (file.error() != QFileDevice::NoError)
            return Failure{file.errorString()};
        return bytes;
    }

    [[nodiscard]] common::Result<QString, QString> readAsString() const override
    {
        auto bytes = readAsBytes();
        if (!bytes)
            return Failure{bytes.error()};
        // Invalid UTF-8 does not fail the read; it turns into replacement characters.
        return QString::fromUtf8(bytes.value());
    }

private:
    QString m_path;
    std::int64_t m_maxJson;
    std::int64_t m_maxFit;
};

} // namespace

QString toString(GarminHistoryFileType type)
{
    const char *name = "unknown";
    switch (type) {
    case GarminHistoryFileType::trainingSession:
        name = "trainingSession";
        break;
    case GarminHistoryFileType::dailyActivity:
        name = "dailyActivity";
        break;
    case GarminHistoryFileType::dailyWellness:
        name = "dailyWellness";
        break;
    case GarminHistoryFileType::heartRateZones:
        name = "heartRateZones";
        break;
    case GarminHistoryFileType::powerZones:
        name = "powerZones";
        break;
    case GarminHistoryFileType::sleepData:
        name = "sleepData";
        break;
    case GarminHistoryFileType::unknown:
        break;
    }
    return QStringLiteral("GarminHistoryFileType.") + QLatin1StringView(name);
}

// The first match wins and case does not matter. "UDSFile_2024-01-01.json" is dailyWellness,
// "2024-01-01.fit" dailyActivity and "12345.fit" trainingSession.
GarminHistoryFileType getFileType(const QString &fileName)
{
    static const QRegularExpression datePattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
    const QString name = fileName.toLower();
    if (name.contains(QStringLiteral("heartratezones.json")))
        return GarminHistoryFileType::heartRateZones;
    if (name.contains(QStringLiteral("powerzones.json")))
        return GarminHistoryFileType::powerZones;
    if (name.contains(QStringLiteral("sleepdata.json")))
        return GarminHistoryFileType::sleepData;
    if (name.contains(QStringLiteral("udsfile")) && name.endsWith(QStringLiteral(".json")))
        return GarminHistoryFileType::dailyWellness;
    // JSON names not matched above end here as unknown, so the tests below see only ".fit" names.
    if (!name.endsWith(QStringLiteral(".fit")))
        return GarminHistoryFileType::unknown;
    if (name.contains(QStringLiteral("monitoring")) || name.contains(QStringLiteral("_activity"))
        || name.contains(datePattern))
        return GarminHistoryFileType::dailyActivity;
    // The fallback for FIT files: a name without a date or one of the markers above counts as a
    // training session.
    return GarminHistoryFileType::trainingSession;
}

// Does not touch the disk; a missing file shows only when it is read.
std::shared_ptr<GarminFile>
createGarminFileImpl(const QString &path, std::int64_t maxJsonBytes, std::int64_t maxFitBytes)
{
    return std::make_shared<IoGarminFile>(path, maxJsonBytes, maxFitBytes);
}

std::shared_ptr<GarminFile> createGarminFileImpl(const QFileInfo &file)
{
    return createGarminFileImpl(file.filePath());
}

} // namespace tavrolo::export_archive
