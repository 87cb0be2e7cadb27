/*
 * Shows the small building blocks of the calendars one by one, outside any calendar. markers and
 * detailCards each lay several widgets out in a plain row widget, which then goes into the section
 * as a single item. The tag rows and metric displays instead pass through fixedToWidth, because
 * their height depends on the width they get. All sessions, tags and metrics are made up here and
 * chosen to cover differing states, such as planned and completed, or present and missing.
 */
#include "ui_kit/gallery/calendar_blocks_section.h"

#include "ui_kit/calendars/calendar_chips.h"
#include "ui_kit/calendars/metric_display.h"
#include "ui_kit/calendars/planned_session_hover_card.h"
#include "ui_kit/calendars/session_detail_card.h"
#include "ui_kit/gallery/gallery_section.h"

#include <QHBoxLayout>

namespace tavrolo::gallery {

namespace {

using calendars::BasicCalendarMetric;
using calendars::CalendarSession;
using calendars::MetricDisplayMode;

QWidget *markers()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("calendarMarkers"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    // Mixes completed and planned sessions over six sports, so both kinds of marker stand side by
    // side.
    const struct
    {
        const char *sport;
        bool planned;
    } sessions[] = {{"running", false},
                    {"cycling", false},
                    {"swim", true},
                    {"yoga", false},
                    {"strength", true},
                    {"open_water_swimming", false}};

    // Completed is derived as the opposite of planned, so no marker is both or neither. The
    // remaining fields keep their defaults.
    for (const auto &session : sessions)
        layout->addWidget(new calendars::SessionMarker(
            CalendarSession{.sportType = QString::fromLatin1(session.sport),
                            .isPlanned = session.planned,
                            .isCompleted = !session.planned},
            {}));
    // Takes up the width left over, so the markers stay together on the left instead of spreading
    // out.
    layout->addStretch(1);
    return row;
}

// Wraps the content at the given width and then fixes the height that this wrapping needs. It
// suits only widgets that answer heightForWidth: a plain QWidget without a layout returns -1,
// which is no usable height.
QWidget *fixedToWidth(QWidget *widget, int width)
{
    widget->setFixedWidth(width);
    widget->setFixedHeight(widget->heightForWidth(width));
    return widget;
}

// Covers the kinds of value a metric can hold: fractions, whole numbers, a text, and null for a
// day without a reading. Each call builds a new list, so every display gets one of its own.
std::vector<BasicCalendarMetric> dayMetrics()
{
    return {{QStringLiteral("Sleep"), 7.5},
            {QStringLiteral("HRV"), nullptr},
            {QStringLiteral("Resting HR"), 48},
            {QStringLiteral("Mood"), "good"},
            {QStringLiteral("Steps"), 10234},
            {QStringLiteral("Weight"), 71.2}};
}

/// A planned and a completed session as the day view shows them; hovering the planned one opens
/// its card beside it.
QWidget *detailCards()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("calendarDetailCards"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The start of 7:05 and the length of 90 minutes, which is 1 h 30, give the card a
    // single-digit minute and a duration that isn't a whole hour.
    CalendarSession planned{.id = QStringLiteral("planned"),
                            .sportType = QStringLiteral("trail_running"),
                            .title = QStringLiteral("Hill repeats"),
                            .duration = std::chrono::minutes(90),
                            .isPlanned = true,
                            .startTime = {7, 5}};
    // The title is long for a card 200 wide, and 185 minutes make 3 h 5.
    CalendarSession done{.id = QStringLiteral("done"),
                         .sportType = QStringLiteral("cycling"),
                         .title = QStringLiteral("Long ride along the coast road with the club"),
                         .duration = std::chrono::minutes(185),
                         .isCompleted = true,
                         .startTime = {17, 30}};
    // The braces hold copies of both sessions, which live until the loop ends. The completed one
    // comes first, although it starts later in the day.
    for (const CalendarSession &session : {done, planned}) {
        auto *card = new calendars::SessionDetailCard(
            session, calendars::SessionDetailLevel::Detailed, [] {});
        // Takes the session's id into the name, giving sessionDetailCard_done and
        // sessionDetailCard_planned; the ids must differ for the names to do so.
        card->setObjectName(QStringLiteral("sessionDetailCard_") + session.id);
        // The width is the same for both cards, while each keeps the height its own content asks
        // for.
        card->setFixedSize(200, card->sizeHint().height());
        layout->addWidget(card);
    }
    // Keeps the cards at the left, as in markers.
    layout->addStretch(1);
    return row;
}

} // namespace

GallerySection *makeCalendarBlocksSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Calendar blocks"),
        QStringLiteral("Session markers, tag chips with an overflow count, metric values in three "
                       "layouts, a planned session's card and the day view's session cards"));
    section->addRow(QStringLiteral("Markers"), {markers()});
    // The first row gets seven coloured tags, more than the 5 passed with them, so there is
    // something left for the overflow count. The second row has two plain names and no coloured
    // tags, and stays under that number.
    section->addRow(
        QStringLiteral("Tags"),
        {fixedToWidth(new calendars::TagChipRow({},
                                                {{QStringLiteral("Race"), {0xFFEF4444U}},
                                                 {QStringLiteral("Tempo"), {0xFFF59E0BU}},
                                                 {QStringLiteral("Hills"), {0xFF22C55EU}},
                                                 {QStringLiteral("Group ride"), {0xFF3B82F6U}},
                                                 {QStringLiteral("Recovery"), {0xFF8B5CF6U}},
                                                 {QStringLiteral("Commute"), {0xFF14B8A6U}},
                                                 {QStringLiteral("Indoor"), {0xFF64748BU}}},
                                                5),
                      240),
         fixedToWidth(
             new calendars::TagChipRow({QStringLiteral("easy"), QStringLiteral("long")}, {}, 5),
             240)});
    // The same six metrics in each layout, at widths of 200, 120 and 300, so the differences come
    // from the layout and the room it has.
    section->addRow(
        QStringLiteral("Metrics"),
        {fixedToWidth(new calendars::MetricDisplay(dayMetrics(), MetricDisplayMode::Compact), 200),
         fixedToWidth(new calendars::MetricDisplay(dayMetrics(), MetricDisplayMode::Detailed), 120),
         fixedToWidth(new calendars::MetricDisplay(dayMetrics(), MetricDisplayMode::Wrapped),
                      300)});
    // The distance comes as finished text, while the duration and start time are passed as values
    // for the card to format. The card is made directly here, so it can be seen without hovering a
    // session.
    auto *card = new calendars::PlannedSessionHoverCard(
        {.title = QStringLiteral("Hill repeats with a long warm-up"),
         .sportType = QStringLiteral("trail_running"),
         .startTime = {7, 5},
         .duration = std::chrono::minutes(90),
         .distanceText = QStringLiteral("12.5 km"),
         .splitCount = 6,
         .statusLabel = QStringLiteral("Planned")});
    // Fixed at its own preferred size, so the row can't stretch it.
    card->setFixedSize(card->sizeHint());
    section->addRow(QStringLiteral("Planned session"), {card});
    section->addRow(QStringLiteral("Day view cards"), {detailCards()});
    return section;
}

} // namespace tavrolo::gallery
