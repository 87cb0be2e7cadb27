/*
 * Builds chip rows, metric displays and hover cards from fixed data and checks the texts they
 * report and the sizes they ask for. The cases share no data, and no case shows a widget or sends
 * it pointer events. Where size matters, each compares two widths or two contents, so the checks
 * hold without pinning line heights. Empty input is tried for each block next to a full one.
 */
#include "runtime/service_registry.h"
#include "support/themed_test.h"
#include "ui_kit/calendars/calendar_chips.h"
#include "ui_kit/calendars/metric_display.h"
#include "ui_kit/calendars/planned_session_hover_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

using CalendarBlocksTest = tavrolo::testing::ThemedTest;

TEST_F(CalendarBlocksTest, TagRowShowsFiveChipsAndTheRest)
{
    // Seven tags against a limit of five: a to e keep their own chips and the remaining 7 - 5 = 2
    // fold into "+2".
    const QStringList seven{QStringLiteral("a"),
                            QStringLiteral("b"),
                            QStringLiteral("c"),
                            QStringLiteral("d"),
                            QStringLiteral("e"),
                            QStringLiteral("f"),
                            QStringLiteral("g")};
    const TagChipRow row(seven, {}, 5);
    EXPECT_EQ(row.chipTexts(),
              (QStringList{QStringLiteral("a"),
                           QStringLiteral("b"),
                           QStringLiteral("c"),
                           QStringLiteral("d"),
                           QStringLiteral("e"),
                           QStringLiteral("+2")}));
    // Exactly at the limit nothing is left over, so there must be no "+0" chip as a sixth entry.
    EXPECT_EQ(TagChipRow(seven.mid(0, 5), {}, 5).chipTexts().size(), 5);
    EXPECT_EQ(TagChipRow({}, {}, 5).heightForWidth(200), 0);
    EXPECT_GT(row.heightForWidth(40), row.heightForWidth(400)) << "chips wrap onto more lines";
}

TEST_F(CalendarBlocksTest, MetricDisplayModes)
{
    // The values mix doubles, an integer, a string and a null, so one list covers each formatting
    // path.
    const std::vector<BasicCalendarMetric> six{{QStringLiteral("Sleep"), 7.5},
                                               {QStringLiteral("HRV"), nullptr},
                                               {QStringLiteral("Rest HR"), 48},
                                               {QStringLiteral("Mood"), "good"},
                                               {QStringLiteral("Steps"), 10234},
                                               {QStringLiteral("Weight"), 71.2}};
    // Compact passes over the null HRV and ends after three values, which leaves out Steps and
    // Weight.
    MetricDisplay compact(six, MetricDisplayMode::Compact);
    compact.resize(300, 40);
    EXPECT_EQ(compact.shownValues(),
              (QStringList{QStringLiteral("7.5"), QStringLiteral("48"), QStringLiteral("good")}));

    // Detailed keeps the null as "N/A" in its own place, so index 1 is still HRV and six metrics
    // give six values.
    MetricDisplay detailed(six, MetricDisplayMode::Detailed);
    detailed.resize(300, 400);
    EXPECT_EQ(detailed.shownValues().size(), 6);
    EXPECT_EQ(detailed.shownValues()[1], QStringLiteral("N/A"));

    MetricDisplay wrapped(six, MetricDisplayMode::Wrapped);
    EXPECT_GT(wrapped.heightForWidth(100), wrapped.heightForWidth(600));
    EXPECT_EQ(MetricDisplay({}, MetricDisplayMode::Detailed).heightForWidth(300), 0);
}

TEST_F(CalendarBlocksTest, HoverCardPills)
{
    const PlannedSessionHoverCard card({.title = QStringLiteral("Intervals"),
                                        .sportType = QStringLiteral("trail_running"),
                                        .startTime = {7, 5},
                                        .duration = std::chrono::minutes(90),
                                        .splitCount = 6,
                                        .statusLabel = QStringLiteral("Planned")});
    EXPECT_EQ(card.pillTexts(),
              (QStringList{QStringLiteral("1h 30m"), QStringLiteral("Splits: 6")}));
    EXPECT_EQ(card.sizeHint().width(), 220);
    // With neither duration nor split count there are no pills, and the card must shrink rather
    // than keep an empty row.
    const PlannedSessionHoverCard bare({.title = QStringLiteral("Easy"),
                                        .sportType = QStringLiteral("run"),
                                        .statusLabel = QStringLiteral("Planned")});
    EXPECT_TRUE(bare.pillTexts().isEmpty());
    EXPECT_LT(bare.sizeHint().height(), card.sizeHint().height());
}

} // namespace
} // namespace tavrolo::calendars
