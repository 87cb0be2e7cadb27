/*
 * Shows detected climbs as a column of tiles, each with a category badge, a numbered title and a
 * wrapping row of five figures. The section's constructor builds one tile per climb, the tile
 * builds its stat cells, and the public format functions supply the texts. Everything is built
 * once from the given climbs, so a changed list needs a new section.
 */
#include "screens/training/details_view/session_climbs_section.h"

#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <chrono>

namespace tavrolo::training_details_view {

namespace {

const QString enDash = QStringLiteral("–");

// Pads to two characters, so 5 becomes "05"; longer numbers are not cut.
QString twoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

struct ClimbStat
{
    kit::Icon icon;
    QString caption;
    QString value;
};

// Lays the icon beside a caption with the value below it. The widgets are parented to the cell and
// go with it.
QWidget *statCell(const ClimbStat &stat, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("climb-stat"));
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The colour is taken from the theme current at construction and is not updated here
    // afterwards.
    const QColor muted =
        kit::withOpacityScaled(kit::ThemeService::current().app.scheme.onSurface, 0.6);
    row->addWidget(iconLabel(stat.icon, 14, muted, cell), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(tintedLabel(stat.caption, muted, 1.0, 11, false, cell));
    QLabel *value = tintedLabel(stat.value, QColor(), 1.0, 14, true, cell);
    // Without wrapping, a value such as "1:07:05" stays on one line; the surrounding row wraps
    // whole cells instead.
    value->setWordWrap(false);
    value->setObjectName(QStringLiteral("climb-stat-value"));
    text->addWidget(value);
    row->addLayout(text);
    return cell;
}

// The number is the climb's place in the list, counted from 1, and is independent of its category.
QWidget *climbTile(const climbs::DetectedClimb &climb, int number, QWidget *parent)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QFrame *tile = tintedPanel(scheme.surfaceContainerHighest, 0.3, 0.0, 12, parent);
    tile->setObjectName(QStringLiteral("climb-tile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    const ClimbBadge badge = climbBadge(climb.category);
    QFrame *pill = tintedPanel(badge.color, 0.15, 0.4, 6, tile);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(8, 2, 8, 2);
    QLabel *badgeText = tintedLabel(badge.text, badge.color, 1.0, 12, true, pill);
    badgeText->setWordWrap(false);
    badgeText->setObjectName(QStringLiteral("climb-badge"));
    pillRow->addWidget(badgeText);
    header->addWidget(pill);
    QLabel *title = tintedLabel(
        QStringLiteral("Climb ") + QString::number(number), QColor(), 1.0, 14, true, tile);
    title->setWordWrap(false);
    header->addWidget(title);
    // The stretch takes the spare width, keeping the badge and title together at the left.
    header->addStretch();
    column->addLayout(header);
    auto *stats = new kit::WrapRow(20, 10, tile);
    // The array order is the order on screen. Units and decimals are settled here or in the format
    // functions, so a cell receives finished text.
    const std::array<ClimbStat, 5> shown{{
        {kit::Icon{0xE2A2}, QStringLiteral("Length"), formatClimbLength(climb.distance)},
        {kit::icons::arrowUp,
         QStringLiteral("Avg Grade"),
         QString::number(climb.averageGrade, 'f', 1) + u'%'},
        {kit::icons::chevronUp,
         QStringLiteral("Gain"),
         QString::number(climb.elevationGain, 'f', 0) + QStringLiteral(" m")},
        {kit::Icon{0xE1BC}, QStringLiteral("VAM"), formatClimbVam(climb.ascentRate)},
        {kit::Icon{0xE086}, QStringLiteral("Time"), formatClimbDuration(climb.duration)},
    }};
    for (const ClimbStat &stat : shown) {
        stats->addWidget(statCell(stat, stats));
    }
    column->addWidget(stats);
    return tile;
}

} // namespace

QString formatClimbLength(double meters)
{
    // The limit is tested on the unrounded metres: 999 gives "999 m" and 1250 gives "1.25 km".
    if (meters >= 1000.0) {
        return QString::number(meters / 1000.0, 'f', 2) + QStringLiteral(" km");
    }
    return QString::number(meters, 'f', 0) + QStringLiteral(" m");
}

QString formatClimbDuration(common::Microseconds duration)
{
    // Zero and negative durations count as no time. A positive duration under one second passes
    // and reads "00:00".
    if (duration.count() <= 0) {
        return enDash;
    }
    const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const std::int64_t hours = total / 3600;
    // For 4025 s the minutes are 67 % 60 = 7 and the seconds 5, giving "07:05"; the one whole hour
    // is put in front as "1:07:05".
    const QString minutesSeconds = twoDigits(total / 60 % 60) + u':' + twoDigits(total % 60);
    return hours > 0 ? QString::number(hours) + u':' + minutesSeconds : minutesSeconds;
}

// A missing rate gives the dash, while a rate of zero is a value and reads "0 m/h".
QString formatClimbVam(std::optional<double> metersPerHour)
{
    return metersPerHour ? QString::number(*metersPerHour, 'f', 0) + QStringLiteral(" m/h")
                         : enDash;
}

ClimbBadge climbBadge(climbs::ClimbCategory category)
{
    // There is no default label, so a compiler can warn when a new category is not handled.
    switch (category) {
    case climbs::ClimbCategory::Hc:
        return {QStringLiteral("HC"), QColor(0xF4, 0x43, 0x36)};
    case climbs::ClimbCategory::Cat1:
        return {QStringLiteral("Cat 1"), QColor(0xFF, 0x98, 0x00)};
    case climbs::ClimbCategory::Cat2:
        return {QStringLiteral("Cat 2"), QColor(0xFF, 0xC1, 0x07)};
    case climbs::ClimbCategory::Cat3:
        return {QStringLiteral("Cat 3"), QColor(0x8B, 0xC3, 0x4A)};
    case climbs::ClimbCategory::Cat4:
        // Shares the final return, which also gives a result for a value outside the enumerators.
        break;
    }
    return {QStringLiteral("Cat 4"), QColor(0x4C, 0xAF, 0x50)};
}

SessionClimbsSection::SessionClimbsSection(const std::vector<climbs::DetectedClimb> &climbs,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("session-climbs"));
    if (climbs.empty()) {
        // The widget stays without a layout or children, so showing it later would show an empty
        // area.
        hide();
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionHeading(QStringLiteral("CLIMBS"), this));
    for (std::size_t i = 0; i < climbs.size(); ++i) {
        column->addWidget(climbTile(climbs[i], static_cast<int>(i) + 1, this));
    }
}

} // namespace tavrolo::training_details_view
