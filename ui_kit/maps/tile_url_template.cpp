/*
 * Checks the text of a tile address once and then fills in tile numbers to make URLs. parse()
 * tests the placeholders first, then a probe with zeros in their place, and hands out a template
 * only if both pass. urlFor() and sameOrigin() rely on that and check nothing again.
 */
#include "ui_kit/maps/tile_url_template.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <utility>

namespace tavrolo::maps {

namespace {

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal IP address is parsed, with no name lookup, so any host name other than
    // localhost counts as not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Always returns false, so a check can store its reason and leave in one statement. The error
// pointer may be null.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool placeholdersValid(const QString &text, QString *error)
{
    // Matches a braced group or a single stray brace, so "{s}" fails and so does the open brace in
    // "{z}/{x". A placeholder may occur more than once.
    static const QRegularExpression braces(QStringLiteral("\\{[^}]*\\}|[{}]"));
    for (const auto &match : braces.globalMatch(text)) {
        const QString found = match.captured();
        if (found != u"{z}" && found != u"{x}" && found != u"{y}")
            return fail(error, QStringLiteral("Unknown placeholder %1").arg(found));
    }
    for (const auto *name : {"{z}", "{x}", "{y}"}) {
        if (!text.contains(QLatin1String(name)))
            return fail(error, QStringLiteral("Missing placeholder %1").arg(QLatin1String(name)));
    }
    return true;
}

} // namespace

TileUrlTemplate::TileUrlTemplate(QString text, QUrl origin)
    : m_text(std::move(text))
    , m_origin(std::move(origin))
{}

std::optional<TileUrlTemplate> TileUrlTemplate::parse(const QString &text, QString *error)
{
    if (!placeholdersValid(text, error))
        return std::nullopt;
    // Strict parsing doesn't accept braces, so the address is tested with digits in their place.
    QString probe = text;
    probe.replace(QLatin1String("{z}"), QLatin1String("0"))
        .replace(QLatin1String("{x}"), QLatin1String("0"))
        .replace(QLatin1String("{y}"), QLatin1String("0"));
    const QUrl url(probe, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        fail(error, QStringLiteral("Not a tile address"));
        return std::nullopt;
    }
    const bool secure = url.scheme() == u"https";
    const bool localPlain = url.scheme() == u"http" && isLoopback(url.host());
    if (!secure && !localPlain) {
        fail(error, QStringLiteral("Tile addresses must use https"));
        return std::nullopt;
    }
    return TileUrlTemplate(
        text, url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

// For z 3, x 4 and y 2, "{z}/{x}/{y}" becomes "3/4/2". The inserted numbers contain no braces, so
// one replacement can't disturb the next.
QUrl TileUrlTemplate::urlFor(const TileId &tile) const
{
    QString filled = m_text;
    filled.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    return QUrl(filled);
}

// A port left out counts as the scheme's default, so an https address with port 443 spelled out
// matches one without a port.
bool TileUrlTemplate::sameOrigin(const QUrl &url) const
{
    return url.scheme() == m_origin.scheme() && url.host() == m_origin.host()
           && url.port(url.scheme() == u"https" ? 443 : 80)
                  == m_origin.port(m_origin.scheme() == u"https" ? 443 : 80);
}

} // namespace tavrolo::maps
