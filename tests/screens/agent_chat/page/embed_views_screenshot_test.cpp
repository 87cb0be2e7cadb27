/*
 * Draws two kinds of chat embed into tall columns and saves each column as one picture covering
 * both themes. The rendered widgets hold a painted placeholder chart, and the record cards get
 * their data from small loader functions that answer at once or not within the life of a test. A
 * card's state in the picture therefore depends only on which loader it was given, with no
 * database involved. The assertions check just that the picture was written; its content is there
 * to be looked at.
 */
#include "chat_widget_fixtures.h"
#include "screens/agent_chat/page/entity_embed_card.h"
#include "screens/agent_chat/page/rendered_widget_container.h"
#include "support/column_shot_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QPainter>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using EmbedViewsScreenshotTest = tavrolo::testing::ColumnShotTest;

// Twelve bars in the theme's primary colour: the chart a frame holds in these shots, drawn
// without the dashboard's data behind it.
class StandInChart final : public QWidget
{
public:
    // A plain QWidget has no size hint of its own, so without the fixed height the layout could
    // squeeze the chart to nothing.
    StandInChart() { setFixedHeight(200); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Read on each paint and not stored, so the bars take the colour of whichever theme is
        // active at that moment.
        const QColor bar = kit::ThemeService::registered()->palette().highlight().color();
        const int count = 12;
        const double step = width() / static_cast<double>(count);
        for (int index = 0; index < count; ++index) {
            // Multiplying by 7 modulo 10 scatters the heights without randomness, so repeated
            // shots match. Index 0 gives 0.3 of the height, index 1 gives 0.3 + 0.6 * 0.7 = 0.72,
            // and the tallest, index 7 with remainder 9, gives 0.84.
            const double share = 0.3 + 0.6 * ((index * 7) % 10) / 10.0;
            painter.fillRect(
                QRectF(index * step + 4, height() * (1 - share), step - 8, height() * share), bar);
        }
    }
};

// The lambda owns a copy of the record, and its body reaches co_return without suspending, so the
// result is ready as soon as the loader is called.
EntityEmbedLoader answering(EntityEmbedRecord record)
{
    return [record](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> { co_return record; };
}

EntityEmbedLoader neverAnswering()
{
    return [](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
        // An hour is far longer than a shot takes, so the card is still loading when it is drawn.
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return EntityEmbedRecord{};
    };
}

TEST_F(EmbedViewsScreenshotTest, AChartsFrameAndItsJsonInBothThemes)
{
    const QString path = shootColumnInBothThemes(
        QStringLiteral("rendered_widget_frame.png"), QSize(900, 900), [](QVBoxLayout &column) {
            widget_spec::Json graph = testing::chartWidgetConfig();
            graph["type"] = "graph";
            column.addWidget(new RenderedWidgetContainer(
                {.widgetId = QStringLiteral("weekly"), .widgetConfig = graph},
                new StandInChart,
                {}));
            auto *json = new RenderedWidgetContainer({.widgetId = QStringLiteral("weekly"),
                                                      .widgetConfig = testing::chartWidgetConfig()},
                                                     new StandInChart,
                                                     {},
                                                     {.showAsCard = true, .cardPadding = 12});
            // Switches this second container to its JSON before the shot; the first one stays on
            // the chart.
            json->toggleWidgetConfig();
            column.addWidget(json);
        });
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(EmbedViewsScreenshotTest, TheRecordCardsLoadedLoadingAndUnavailableInBothThemes)
{
    const training::TrainingSession run = testing::trailRun(65min, 12400, {}, 148, 812);
    // The duration is in seconds: 7 * 3600 + 25 * 60 = 26700, which is 7 h 25 min.
    sleep::SleepFields night =
        testing::ouraNight(common::DateTime::local(2024, 3, 5), 7 * 3600 + 25 * 60, 51);
    night.sleepScore = 84;
    night.hrvAvg = 62;
    activity::DailyActivity day =
        testing::polarDay(common::DateTime::local(2024, 3, 5), 11342, 2630);
    day.score = 88;

    const QString path = shootColumnInBothThemes(
        QStringLiteral("entity_embed_cards.png"),
        QSize(600, 900),
        [&](QVBoxLayout &column) {
            column.setSpacing(0);
            const auto card =
                [&](AgentEntityEmbedType type, const char *reference, EntityEmbedLoader loader) {
                    column.addWidget(new AgentEntityEmbedCard(
                        {.type = type, .reference = QString::fromLatin1(reference)},
                        std::move(loader)));
                };
            // Three loaded cards come first, then one whose load is still pending, then one whose
            // load finished with an empty record. The last two differ only in their loader's
            // behaviour, which is what separates loading from unavailable.
            card(AgentEntityEmbedType::trainingSession, "s1", answering({run}));
            card(AgentEntityEmbedType::sleep, "2024-03-05", answering({sleep::Sleep(night)}));
            card(AgentEntityEmbedType::activity, "2024-03-05", answering({day}));
            card(AgentEntityEmbedType::sleep, "2024-03-06", neverAnswering());
            card(AgentEntityEmbedType::trainingSession, "x9", answering({}));
        },
        80);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
} // namespace tavrolo::agent_chat
