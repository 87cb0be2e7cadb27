#pragma once

#include "ui_kit/maps/web_mercator.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrolo::maps {

/// OpenStreetMap's standard raster tiles.
inline constexpr auto defaultTileUrlTemplate = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

/// A tile address with the placeholders {z}, {x} and {y}.
class TileUrlTemplate
{
public:
    /// Accepts https templates (http only on a loopback host) whose only placeholders are {z},
    /// {x} and {y}; none otherwise, with the reason in error.
    [[nodiscard]] static std::optional<TileUrlTemplate> parse(const QString &text,
                                                              QString *error = nullptr);

    /// The address of one tile, filled only from its integer numbers.
    [[nodiscard]] QUrl urlFor(const TileId &tile) const;

    /// Whether the address has the template's scheme, host and port.
    [[nodiscard]] bool sameOrigin(const QUrl &url) const;

    [[nodiscard]] const QString &text() const { return m_text; }

private:
    explicit TileUrlTemplate(QString text, QUrl origin);

    QString m_text;
    QUrl m_origin;
};

} // namespace tavrolo::maps
