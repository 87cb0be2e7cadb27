#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::calendars {

/// "trail_running" → "Trail Running", "MTB" → "Mtb".
[[nodiscard]] QString toTitleCase(const QString &text);

/// The hover card's duration: "1h 30m", "2h", "45m" ("0m" under a minute).
[[nodiscard]] QString hoverCardDurationText(std::chrono::seconds duration);

/// The detail card's duration: whole minutes and "m" ("90m").
[[nodiscard]] QString detailCardDurationText(std::chrono::seconds duration);

/// A time of day in the locale's short form without seconds ("7:05 AM", "07:05").
[[nodiscard]] QString localTimeOfDayText(CalendarTimeOfDay time);

/// The session marker's own glyph of a sport name (lower-cased, whole names).
[[nodiscard]] char16_t sessionMarkerGlyph(const QString &sportType);

/// The chips of a tag row: the rich tags, or the plain names in the fallback colour; at most
/// maxVisible, the rest counted in the overflow.
struct TagChips
{
    std::vector<CalendarSessionTag> chips;
    int overflow = 0;
};

[[nodiscard]] TagChips tagChipsOf(const QStringList &tags,
                                  const std::vector<CalendarSessionTag> &richTags,
                                  int maxVisible,
                                  widget_spec::ArgbColor fallbackColor);

/// The text of a metric value as it is; "N/A" when absent.
[[nodiscard]] QString metricValueText(const widget_spec::Json &value);
/// A metric's value as shown: with its unit when the producer gave it, else as it is.
[[nodiscard]] QString metricValueText(const BasicCalendarMetric &metric);

/// The compact display's texts: of the first `limit` metrics, the values that are present (a
/// day without data shows nothing).
[[nodiscard]] QStringList compactMetricTexts(const std::vector<BasicCalendarMetric> &metrics,
                                             int limit);

/// Where a planned session's hover card (220 wide, about 120 high) opens beside a card in a
/// window: to the right, else to the left; kept 16 inside the window's bottom and top.
[[nodiscard]] QPointF hoverCardPosition(const QRectF &card, QSizeF window);

} // namespace tavrolo::calendars
