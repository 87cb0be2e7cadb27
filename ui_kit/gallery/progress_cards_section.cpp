/*
 * Fills a gallery section with progress bars, gauges, single values, training cards and a sleep
 * card, all made from fixed sample data. The widget helpers build one widget from literal inputs
 * and pass it through sized(), so its size is settled before addRow receives it.
 * makeProgressCardsSection() picks inputs that set differing cases next to each other, such as a
 * value over its target beside one under it.
 */
#include "ui_kit/gallery/progress_cards_section.h"

#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/content_widgets/progress_bar_widget.h"
#include "ui_kit/content_widgets/query_value_widget.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"
#include "ui_kit/gallery/gallery_section.h"

namespace tavrolo::gallery {

namespace {

using namespace std::chrono_literals;
using content_widgets::GaugeLayoutMode;
using widget_spec::LimitType;

// Hands back the pointer it was given, so a new widget can be created, sized and put into a row
// within one expression.
QWidget *sized(QWidget *widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

// The height stays at 110 while the caller picks the width, so the same bar can be compared wide
// (260) and narrow (180).
QWidget *bar(double current, double target, LimitType limit, int width)
{
    return sized(new content_widgets::ProgressBarWidget(
                     {.currentValue = current, .targetValue = target, .limitType = limit}),
                 width,
                 110);
}

// One flag switches the whole look: compact drops the percentage, the value pair and the footer
// title, and shrinks the gauge from 120 to 80.
QWidget *gauge(double current, double target, bool compact)
{
    // The footer text is passed in both modes; showFooterTitle is what differs. Wrapping 10.0 in
    // std::optional gives the conditional a common type with std::nullopt, which leaves the
    // expanded gauge's stroke width unset.
    content_widgets::CircularProgressInputs inputs{
        .currentValue = current,
        .targetValue = target,
        .showPercentage = !compact,
        .showValuePair = !compact,
        .gauge = {.label = QStringLiteral("km"),
                  .size = compact ? 80.0 : 120.0,
                  .strokeWidth = compact ? std::optional(10.0) : std::nullopt,
                  .showFooterTitle = !compact,
                  .footerTitle = QStringLiteral("Weekly distance"),
                  .layoutMode = compact ? GaugeLayoutMode::Compact : GaugeLayoutMode::Expanded}};
    return compact ? sized(new content_widgets::CircularProgressWidget(inputs), 90, 70)
                   : sized(new content_widgets::CircularProgressWidget(inputs), 200, 150);
}

// An empty value is the no-data case. The metric is read as Latin-1, so a literal with other
// characters would come out garbled.
QWidget *singleValue(std::optional<double> value, const char *metric, std::optional<int> count)
{
    return sized(new content_widgets::QueryValueWidget(
                     {.value = value, .metric = QString::fromLatin1(metric), .count = count}),
                 180,
                 140);
}

// Sessions differ in id, sport, day, duration and distance; the remaining fields are the same for
// all of them. The start is 07:30 on the given day of May 2025, so day has to lie in 1..31. An
// empty distance suits a sport without one, such as the strength session.
content_widgets::TrainingCardData session(const char *id,
                                          const char *sport,
                                          int day,
                                          std::chrono::milliseconds duration,
                                          std::optional<double> distance)
{
    return {.id = QString::fromLatin1(id),
            .startTime = common::DateTime::local(2025, 5, day, 7, 30),
            .sportType = QString::fromLatin1(sport),
            .duration = duration,
            .distance = distance,
            .hrAverage = 142,
            .calories = 610,
            .elevationGain = 184,
            .integration = QStringLiteral("garmin")};
}

// The list is taken by value and moved into the card's inputs, so a caller's own session is copied
// once into the braces and can be used again. An empty list gives the card without a session.
QWidget *trainingCard(std::vector<content_widgets::TrainingCardData> sessions,
                      int maxItems,
                      int width,
                      int height)
{
    return sized(new content_widgets::TrainingCardWidget(
                     {.sessions = std::move(sessions), .maxItems = maxItems}),
                 width,
                 height);
}

QWidget *sleepCard()
{
    // The hour and minute literals add up to one duration, here 452 minutes.
    return sized(new content_widgets::SleepCardWidget({.id = QStringLiteral("night"),
                                                       .date = common::DateTime::local(2025, 5, 19),
                                                       .duration = 7h + 32min,
                                                       .sleepScore = 84,
                                                       .hrAverage = 49,
                                                       .hrvAverage = 71,
                                                       .breathingAverage = 14.2,
                                                       .integration = QStringLiteral("oura")}),
                 280,
                 210);
}

} // namespace

GallerySection *makeProgressCardsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Progress and recent cards"),
        QStringLiteral("Progress bars over and under their targets, wide and narrow; the gauge "
                       "expanded with its footer and compact; the single value with and without "
                       "data; the recent training card (one session, a list, none) and the "
                       "sleep card."));
    // The first bar is half as much again over its target (150 of 100), the second stays under its
    // limit (80 of 100), and the narrow one is halfway (1250 of 2500).
    section->addRow(QStringLiteral("Progress bars"),
                    {bar(150, 100, LimitType::MoreThan, 260),
                     bar(80, 100, LimitType::LessThan, 260),
                     bar(1250, 2500, LimitType::MoreThan, 180)});
    // The expanded gauge stands at 62 of 100. The compact one stands at 180 of 300, which is 60
    // percent, though that mode hides the figure. The last value is empty and has a count of 0,
    // next to one with data and a count of 12.
    section->addRow(QStringLiteral("Gauges and values"),
                    {gauge(62, 100, false),
                     gauge(180, 300, true),
                     singleValue(12'345, "training.distance", 12),
                     singleValue(std::nullopt, "", 0)});
    // Kept in a variable because both the single card and the list below show it. Its duration is
    // 3,907 seconds, held as milliseconds.
    const auto run = session("run", "trail_running", 20, 1h + 5min + 7s, 14'230);
    section->addRow(QStringLiteral("Recent cards"),
                    {trainingCard({run}, 1, 280, 210), sleepCard(), trainingCard({}, 1, 160, 110)});
    // Three sessions with maxItems 3, so the limit cuts nothing off. The small card's session is
    // one second short of an hour and its distance a tenth short of 1000, values at which rounding
    // in the texts would show.
    section->addRow(
        QStringLiteral("Training list and small card"),
        {trainingCard({run,
                       session("ride", "cycling", 18, 2h + 14min, 61'800),
                       session("gym", "strength", 17, 45min, std::nullopt)},
                      3,
                      320,
                      170),
         trainingCard({session("ride", "cycling", 18, 59min + 59s, 999.9)}, 1, 200, 150)});
    return section;
}

} // namespace tavrolo::gallery
