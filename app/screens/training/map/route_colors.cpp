/*
 * Picks the colour a route is drawn in. routeColor() is the entry point: a colour fixed for the
 * session wins, otherwise the colouring mode leads to the sport, tag, per-session or group colour.
 * Sports and tags without a usable colour fall back to grey. The dark-theme lift is applied to
 * fixed and tag colours only; the other modes return their colour unchanged.
 */
#include "screens/training/map/route_colors.h"

#include "ui_kit/kit_core/color_utils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::training_map {
namespace {

constexpr QRgb missingRouteRgb = 0xFF9E9E9E;

struct SportRouteColor
{
    // Must be written in lower case, because the lookup lowers only the text it is given.
    const char *sport;
    QRgb argb;
};

constexpr std::array<SportRouteColor, 5> sportRouteColors{{
    {"running", 0xFF2196F3},
    {"cycling", 0xFF4CAF50},
    {"swimming", 0xFF9C27B0},
    {"walking", 0xFFFF9800},
    {"hiking", 0xFF795548},
}};

// Degrees on the colour wheel. The range between 45 and 195 is left out.
constexpr std::array<double, 10> clusterHues{0, 15, 30, 45, 330, 315, 270, 240, 210, 195};

QColor fromHslDegrees(double hue, double saturation, double lightness)
{
    // Qt takes the hue as a fraction of the circle, so 270 degrees becomes 0.75.
    return QColor::fromHslF(static_cast<float>(hue / 360.0),
                            static_cast<float>(saturation),
                            static_cast<float>(lightness));
}

std::optional<std::size_t>
sessionPosition(const std::vector<session_routes::TrainingSessionWithTags> *sessions,
                const QString &id)
{
    if (sessions == nullptr) {
        return std::nullopt;
    }
    // The first match wins if an id occurs twice. The search is linear and runs again for each
    // route coloured by tag or per session.
    for (std::size_t i = 0; i < sessions->size(); ++i) {
        if ((*sessions)[i].trainingSession().id() == id) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

QColor sportRouteColor(const QString &sportType)
{
    const QString lower = sportType.toLower();
    for (const auto &entry : sportRouteColors) {
        if (lower == QLatin1String(entry.sport)) {
            return QColor::fromRgba(entry.argb);
        }
    }
    return QColor::fromRgba(missingRouteRgb);
}

QColor uniqueColorForIndex(std::size_t index)
{
    // The product is wrapped into one turn: index 3 gives 412.524, which becomes a hue of 52.524
    // degrees.
    return fromHslDegrees(std::fmod(static_cast<double>(index) * 137.508, 360.0), 0.65, 0.52);
}

QColor clusterColorForIndex(std::size_t index)
{
    // The remainder keeps the position inside the table: index 12 becomes 2, a hue of 30 degrees.
    return fromHslDegrees(clusterHues.at(index % clusterHues.size()), 0.7, 0.5);
}

QColor tagColorForSession(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                          const QString &sessionId)
{
    const auto position = sessionPosition(&sessions, sessionId);
    // The order of the tests matters: the position may be dereferenced only once it is known to
    // exist, and front() needs a tag.
    if (!position || sessions[*position].tags().empty()) {
        return QColor::fromRgba(missingRouteRgb);
    }
    const auto parsed = kit_core::parseColor(sessions[*position].tags().front().color);
    return QColor::fromRgba(parsed ? parsed->argb : missingRouteRgb);
}

QColor adjustForDarkMode(const QColor &color, bool darkTheme)
{
    if (!darkTheme) {
        return color;
    }
    const QColor hsl = color.toHsl();
    // Maps 0..1 onto 0.6..1.0 and keeps the order of lightness: 0 becomes 0.6, 0.5 becomes 0.8 and
    // 1 stays 1.
    const double lightness = std::clamp(hsl.lightnessF() * 0.4 + 0.6, 0.6, 1.0);
    // An achromatic colour reports hue -1; it counts as 0.
    return QColor::fromHslF(std::max(0.0F, hsl.hslHueF()),
                            hsl.hslSaturationF(),
                            static_cast<float>(lightness),
                            hsl.alphaF());
}

QColor routeColor(const RouteColorContext &context,
                  const QString &sessionId,
                  const QString &sportType,
                  std::size_t routeIndex)
{
    using widget_spec::MapColoringMode;
    if (const auto fixed = context.sessionColors.constFind(sessionId);
        fixed != context.sessionColors.cend()) {
        return adjustForDarkMode(*fixed, context.darkTheme);
    }
    switch (context.coloringMode) {
    case MapColoringMode::SportType:
        // A theme colour replaces the whole sport table, so all sports then share one colour.
        return context.themeRouteColor ? *context.themeRouteColor : sportRouteColor(sportType);
    case MapColoringMode::Tag:
        return adjustForDarkMode(context.sessions != nullptr
                                     ? tagColorForSession(*context.sessions, sessionId)
                                     : QColor::fromRgba(missingRouteRgb),
                                 context.darkTheme);
    case MapColoringMode::UniquePerSession:
        // Counts by position in the session list, not by routeIndex. Without a list or a match the
        // position is 0, the first session's colour.
        return uniqueColorForIndex(sessionPosition(context.sessions, sessionId).value_or(0));
    case MapColoringMode::Cluster:
        // A session that belongs to no group uses its route position in place of a group position.
        return clusterColorForIndex(context.groupIndexBySessionId.value(sessionId, routeIndex));
    }
    // Reached only when the mode holds none of the values handled above.
    return QColor::fromRgba(missingRouteRgb);
}

} // namespace tavrolo::training_map
