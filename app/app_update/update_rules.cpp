/*
 * Holds the calculations behind an update: comparing versions, wording sizes and percentages, and
 * turning the backend's download path into a full URL. The functions keep no state between calls
 * and need no call order. A malformed version is reported by an exception, a refused download path
 * by an empty optional.
 */
#include "app_update/update_rules.h"

#include "build_settings.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace tavrolo::app_update {
namespace {

constexpr int comparedParts = 3;

// Parts past the third are checked too, so "1.2.3.x" throws although only 1, 2 and 3 would be
// kept. An empty string splits into one empty part and throws; "1.2" gives 1, 2, 0.
std::array<qint64, comparedParts> versionNumbers(const QString &version)
{
    std::array<qint64, comparedParts> numbers{};
    const QStringList parts = version.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        bool ok = !part.isEmpty();
        // toLongLong() alone would accept a sign, as in "-1", so the digits are tested first; it
        // then reports overflow through ok.
        for (const QChar c : part)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const qint64 number = ok ? part.toLongLong(&ok) : 0;
        if (!ok)
            throw std::invalid_argument("Version part is not an integer: " + part.toStdString());
        if (i < comparedParts)
            numbers[static_cast<std::size_t>(i)] = number;
    }
    return numbers;
}

} // namespace

bool isNewerVersion(const QString &current, const QString &latest)
{
    const auto now = versionNumbers(current);
    const auto next = versionNumbers(latest);
    // The first differing part decides, as a number: 1.10.0 is newer than 1.9.5 because 10 > 9.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (next[i] != now[i])
            return next[i] > now[i];
    }
    return false;
}

QString formatDownloadSize(qint64 bytes)
{
    struct Unit
    {
        qint64 size;
        const char *suffix;
    };

    static constexpr std::array<Unit, 3> units{{
        {1024LL * 1024 * 1024, " GB"},
        {1024LL * 1024, " MB"},
        {1024LL, " KB"},
    }};
    // Units run from large to small and the first that fits wins: 1536 is below 1 MB, so 1536 /
    // 1024 gives "1.5 KB". Anything under 1024 falls through to plain bytes.
    for (const Unit &unit : units) {
        if (bytes >= unit.size)
            return QString::number(
                       static_cast<double>(bytes) / static_cast<double>(unit.size), 'f', 1)
                   + QLatin1String(unit.suffix);
    }
    return QString::number(bytes) + QStringLiteral(" B");
}

QString downloadPercentText(double progress)
{
    return QString::number(progress * 100, 'f', 1) + QLatin1Char('%');
}

QString withoutBuildSuffix(const QString &productVersion)
{
    return productVersion.section(QLatin1Char('+'), 0, 0);
}

QString runningAppVersion()
{
    return withoutBuildSuffix(QString::fromUtf8(build::appVersion));
}

std::optional<QUrl> resolveDownloadUrl(const QUrl &baseUrl, const QString &path)
{
    // Only a path may follow the base URL: "//host/x" or "https://host/x" would send the
    // installer request, and the trust in what it returns, elsewhere.
    const QUrl reference(path, QUrl::StrictMode);
    if (!reference.isValid() || !reference.scheme().isEmpty() || !reference.authority().isEmpty()
        || path.startsWith(QLatin1String("//")) || path.contains(QLatin1Char('\\')))
        return std::nullopt;
    QString base = baseUrl.toString(QUrl::StripTrailingSlash);
    const QUrl url(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path),
                   QUrl::StrictMode);
    // Normalising resolves ".." segments, so a path it changes, such as "/a/../b", is refused: it
    // could climb out of the base URL's path.
    const QUrl normalised = url.adjusted(QUrl::NormalizePathSegments);
    if (!url.isValid() || url.scheme() != baseUrl.scheme() || url.host() != baseUrl.host()
        || url.port() != baseUrl.port() || normalised.path() != url.path())
        return std::nullopt;
    return url;
}

} // namespace tavrolo::app_update
