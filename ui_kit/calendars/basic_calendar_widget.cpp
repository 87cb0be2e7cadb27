/*
 * Builds the calendar in one pass from its inputs: the constructor stacks a navigation header over
 * a view, and both branch on the same configured view mode. The header's buttons move nothing
 * here; they compute a new focus date and pass it to the matching callback, while the title and
 * the view stay as built. A new focus shows when the caller builds a widget from changed inputs.
 * The day view is put together here as well, as a scrolling page of date, metrics, session cards
 * and tags, while week and month are handed to their own widgets.
 */
#include "ui_kit/calendars/basic_calendar_widget.h"

#include "ui_kit/calendars/calendar_chips.h"
#include "ui_kit/calendars/calendar_header.h"
#include "ui_kit/calendars/calendar_navigation.h"
#include "ui_kit/calendars/metric_display.h"
#include "ui_kit/calendars/session_detail_card.h"
#include "ui_kit/calendars/time_based_week_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::calendars {

namespace {

// The weight given here replaces the one in the text style. The label has no parent until a layout
// takes it in.
QLabel *styledLabel(const QString &text, const kit::TextStyle &style, int weight)
{
    auto *label = new QLabel(text);
    QFont font = style.font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    return label;
}

// Calling an empty std::function throws, so a button whose callback was not set does nothing.
void callWith(const std::function<void(common::DateTime)> &callback, common::DateTime value)
{
    if (callback)
        callback(value);
}

} // namespace

BasicCalendarWidget::BasicCalendarWidget(BasicCalendarInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(header());
    // The stretch of 1 gives the spare height to the view; the header keeps its own.
    column->addWidget(view(), 1);
}

// Also sets m_title, which title() returns, so it has to run before the title is read. The
// returned header has no parent; the constructor's layout adopts it.
QWidget *BasicCalendarWidget::header()
{
    const BasicCalendarInputs &in = m_inputs;
    switch (in.configuration.viewMode) {
    case BasicCalendarViewMode::Week:
        m_title = weekTitle(localDay(in.focusedWeek));
        return new CalendarNavHeader(
            m_title,
            {QStringLiteral("Previous week"),
             [this] {
                 // The date is worked out at the click from the stored focus, which stays put: two
                 // clicks on the same widget both report the week 7 days before focusedWeek, not 7
                 // and then 14.
                 callWith(m_inputs.onWeekChanged, addCalendarDays(m_inputs.focusedWeek, -7));
             }},
            {QStringLiteral("Next week"), [this] {
                 callWith(m_inputs.onWeekChanged, addCalendarDays(m_inputs.focusedWeek, 7));
             }});
    case BasicCalendarViewMode::Day:
        m_title = dayTitle(localDay(in.focusedDay));
        return new CalendarNavHeader(
            m_title,
            {QStringLiteral("Previous day"),
             [this] { callWith(m_inputs.onDayChanged, addCalendarDays(m_inputs.focusedDay, -1)); }},
            {QStringLiteral("Next day"),
             [this] { callWith(m_inputs.onDayChanged, addCalendarDays(m_inputs.focusedDay, 1)); }});
    // Month leaves the switch and is built below it, so the function still returns a header if the
    // mode holds no listed value.
    case BasicCalendarViewMode::Month:
        break;
    }
    m_title = monthTitle(localDay(in.focusedMonth));
    return new CalendarNavHeader(
        m_title,
        {QStringLiteral("Previous month"),
         [this] {
             // Months differ in length, so the step is one month back rather than a number of
             // days.
             callWith(m_inputs.onMonthChanged, firstOfMonthAfter(m_inputs.focusedMonth, -1));
         }},
        {QStringLiteral("Next month"), [this] {
             callWith(m_inputs.onMonthChanged, firstOfMonthAfter(m_inputs.focusedMonth, 1));
         }});
}

QWidget *BasicCalendarWidget::view()
{
    const BasicCalendarInputs &in = m_inputs;
    switch (in.configuration.viewMode) {
    case BasicCalendarViewMode::Week: {
        auto *week = new TimeBasedWeekView(
            in.configuration.startOnMonday, in.focusedWeek, in.sessionsByDay, 60.0, 60);
        week->setOnSessionTap(in.onSessionTap);
        return week;
    }
    case BasicCalendarViewMode::Day: {
        const QDate day = localDay(in.focusedDay);
        // Static, so a day without an entry can be passed by reference like any other, with no
        // temporary and no copy of the found list.
        static const std::vector<CalendarSession> noSessions;
        const auto sessions = in.sessionsByDay.find(day);
        const auto metrics = in.metricsByDay.find(day);
        // A day without metrics is passed as null, which SingleDayView treats like an empty list:
        // it leaves out the metrics section.
        return new SingleDayView(day,
                                 sessions == in.sessionsByDay.end() ? noSessions : sessions->second,
                                 metrics == in.metricsByDay.end() ? nullptr : &metrics->second,
                                 nullptr,
                                 in.onSessionTap);
    }
    case BasicCalendarViewMode::Month:
        break;
    }
    auto *month = new BasicMonthGrid(
        in.configuration, localDay(in.focusedMonth), in.sessionsByDay, in.metricsByDay);
    month->setOnSessionTap(in.onSessionTap);
    return month;
}

// Everything is built here and neither the session list nor the metrics pointer is stored, so a
// later change to them does not reach the view.
SingleDayView::SingleDayView(const QDate &day,
                             const std::vector<CalendarSession> &sessions,
                             const std::vector<BasicCalendarMetric> *metrics,
                             QWidget *parent,
                             std::function<void(const CalendarSession &)> onSessionTap)
    : QWidget(parent)
{
    const auto &text = kit::ThemeService::current().app.text;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // Lets the page follow the width of the viewport instead of staying at its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16 + 12, 16, 16);
    // With no automatic spacing, each gap on the page is an explicit addSpacing call.
    column->setSpacing(0);
    column->addWidget(styledLabel(weekdayName(day.dayOfWeek()), text.titleLarge, 700));
    // For 5 March 2024 this gives the month's name followed by "5, 2024".
    column->addWidget(styledLabel(
        QStringLiteral("%1 %2, %3").arg(monthName(day.month())).arg(day.day()).arg(day.year()),
        text.titleMedium,
        500));
    column->addSpacing(12 + 8);
    if (metrics && !metrics->empty()) {
        column->addWidget(styledLabel(QStringLiteral("Metrics"), text.labelMedium, 700));
        column->addSpacing(8);
        column->addWidget(new MetricDisplay(*metrics, MetricDisplayMode::Wrapped, 4));
        column->addSpacing(16);
    }
    if (sessions.empty()) {
        QLabel *none = styledLabel(QStringLiteral("No sessions scheduled"), text.labelMedium, 400);
        none->setObjectName(QStringLiteral("noSessionsScheduled"));
        // Starts from the label's own font, so the size and weight set by styledLabel survive and
        // only the slant is added.
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        none->setAlignment(Qt::AlignCenter);
        none->setMargin(16);
        none->setStyleSheet(
            QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; }")
                .arg(kit::ThemeService::current().app.scheme.outlineVariant.name(QColor::HexRgb)));
        column->addWidget(none);
    } else {
        column->addWidget(styledLabel(
            QStringLiteral("Sessions (%1)").arg(sessions.size()), text.labelMedium, 700));
        column->addSpacing(8);
        std::vector<CalendarSessionTag> tags;
        for (const CalendarSession &session : sessions) {
            // The card can be clicked long after this constructor has returned, so the lambda
            // holds its own copies of the session and the callback rather than references to the
            // arguments.
            column->addWidget(new SessionDetailCard(
                session, SessionDetailLevel::Detailed, [onSessionTap, session] {
                    if (onSessionTap)
                        onSessionTap(session);
                }));
            column->addSpacing(12);
            // Tags are joined in session order and repeats stay: a tag on two sessions is passed
            // to the row twice.
            tags.insert(tags.end(), session.richTags.begin(), session.richTags.end());
        }
        if (!tags.empty()) {
            column->addSpacing(16);
            column->addWidget(styledLabel(QStringLiteral("Tags"), text.labelMedium, 700));
            column->addSpacing(8);
            column->addWidget(new TagChipRow({}, std::move(tags), 5));
        }
    }
    column->addSpacing(16);
    // Takes up the height left over on a short day, which keeps the content at the top.
    column->addStretch(1);
    scroll->setWidget(page);
}

} // namespace tavrolo::calendars
