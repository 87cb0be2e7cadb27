// The readiness widget: which parts fit its space, the level and factor colours, and its
// loaded, failed and drawn states.
#include "screens/home/dashboard_widget/readiness_widget_content.h"

#include "support/event_turns.h"
#include "support/label_texts.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "tests/ui_kit/gallery/themed_gallery_test.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::home {
namespace {

using tavrolo::testing::LabelsRead;
using tavrolo::testing::labelTextsOf;
using tavrolo::testing::settleEvents;
using wellness::ReadinessLevel;

// Each row spends the height from the top down. The gap of 8 and the circle go first, then 97 for
// the factors, 22 for the note and what is left for the insight. A part that does not fit is left
// out and the next one is still tried, which is why a height of 150 can lose the factors and yet
// keep the insight.
TEST(ReadinessSections, ThePartsShownFollowTheSpaceTheConfidenceAndTheInsights)
{
    struct Case
    {
        double width;
        // No value means the height is unbounded, so no part is dropped for lack of space.
        std::optional<double> height;
        // The rows at 0.25 are the ones that can show the note. At 0.75 it stays away even without
        // a height limit.
        double confidence;
        bool insight;
        // The positional values in the table stand for compact, circle size, factors, note and
        // insight, in that order. Reordering the struct's fields would silently change what each
        // row means.
        ReadinessSections expected;
    };

    // The width is compact below 220: 219.9 still takes the 48 circle and 220 the 60 one. The
    // smaller circle does not rescue the factors at 150 high, since 150 - 8 - 48 = 94 is 3 short
    // of 97.
    const Case cases[] = {
        // 150 high: 150 - 8 - 60 = 82 leaves no factors, then the note (60 left) and the insight.
        {300, 150, 0.25, true, {false, 60, false, true, true}},
        {300, 150, 0.75, true, {false, 60, false, false, true}},
        // Narrow: the 48-px circle.
        {200, 150, 0.75, false, {true, 48, false, false, false}},
        {219.9, std::nullopt, 0.75, false, {true, 48, true, false, false}},
        {220, std::nullopt, 0.75, false, {false, 60, true, false, false}},
        // Unbounded: every part that applies.
        {300, std::nullopt, 0.25, true, {false, 60, true, true, true}},
        // 8 + 60 + 97 = 165 fits the factors exactly; the note needs 22 more.
        {300, 165, 0.25, true, {false, 60, true, false, false}},
        {300, 187, 0.25, true, {false, 60, true, true, false}},
        {300, 227, 0.25, true, {false, 60, true, true, true}},
        // Below the circle's height the budget keeps it and still has nothing for the rest.
        {300, 40, 0.25, true, {false, 60, false, true, false}},
    };
    for (const Case &c : cases) {
        const auto shown = readinessSections(c.width, c.height, c.confidence, c.insight);
        // An unbounded height is printed as -1 in a failure message.
        EXPECT_EQ(shown, c.expected)
            << c.width << " x " << c.height.value_or(-1) << " confidence " << c.confidence;
    }
    // The circle is centred when it stands alone. One further part, here the note, is enough to
    // end that.
    EXPECT_TRUE((ReadinessSections{false, 60, false, false, false}).centred());
    EXPECT_FALSE((ReadinessSections{false, 60, false, true, false}).centred());
}

TEST(ReadinessColours, LevelsAndFactorScoresTakeTheirThemeColours)
{
    // QColor::name() answers in lower case as #rrggbb, so the expected texts must be written that
    // way too.
    const std::tuple<ReadinessLevel, const char *, const char *> levels[] = {
        {ReadinessLevel::optimal, "#15803d", "#4ade80"},
        {ReadinessLevel::good, "#a16207", "#facc15"},
        {ReadinessLevel::reduced, "#c2410c", "#fb923c"},
        {ReadinessLevel::poor, "#dc2626", "#f87171"}};
    for (const auto &[level, light, dark] : levels) {
        EXPECT_EQ(readinessLevelColor(level, false).name(), QString::fromLatin1(light));
        EXPECT_EQ(readinessLevelColor(level, true).name(), QString::fromLatin1(dark));
    }
    // The scores come in pairs on both sides of a limit: 80, 60 and 40 are the lowest scores of
    // their levels, and one point less falls to the next level. The ends 100 and 0 are covered as
    // well.
    const std::pair<int, ReadinessLevel> factors[] = {{100, ReadinessLevel::optimal},
                                                      {80, ReadinessLevel::optimal},
                                                      {79, ReadinessLevel::good},
                                                      {60, ReadinessLevel::good},
                                                      {59, ReadinessLevel::reduced},
                                                      {40, ReadinessLevel::reduced},
                                                      {39, ReadinessLevel::poor},
                                                      {0, ReadinessLevel::poor}};
    for (const auto &[score, level] : factors)
        EXPECT_EQ(readinessFactorLevel(score), level) << score;
    EXPECT_EQ(readinessLevelText(ReadinessLevel::optimal), QStringLiteral("Optimal"));
}

// The values are picked for the drawing tests: a confidence of 0.25 brings the note, two insights
// show that one is displayed, and the factors spread over several levels (88 optimal, 60 good, 59
// reduced).
wellness::ReadinessScore score85()
{
    wellness::ReadinessScore score;
    score.score = 85;
    score.level = ReadinessLevel::optimal;
    score.confidence = 0.25;
    // The last factor has no value, so the widget also has to cope with a missing one.
    score.factors = {.sleep = 88, .hrv = 60, .restingHr = 59, .tsb = std::nullopt};
    score.recommendation = QStringLiteral("Good day for quality training.");
    score.insights = {QStringLiteral("HRV is near your baseline."),
                      QStringLiteral("Second insight.")};
    return score;
}

class ReadinessWidgetTest : public gallery::ThemedGalleryTest
{};

TEST_F(ReadinessWidgetTest, AScoreShowsItsLevelInItsColourAndThePartsThatFit)
{
    // The lambda captures nothing on purpose to keep: a coroutine's captures stay in the lambda
    // object and not in its frame, so a captured value could be gone when the coroutine resumes.
    const ReadinessWidgetContent::Loader load = []() -> QCoro::Task<wellness::ReadinessScore> {
        co_return score85();
    };
    ReadinessWidgetContent view(load);
    // The same space as the first row of the sections table: 82 is left below the circle, too
    // little for the factors.
    view.resize(300, 150);
    view.show();
    // The load and the rebuild of the labels need turns of the event loop. Without them the
    // lookups below would run against the loading state.
    settleEvents();
    ASSERT_FALSE(view.isLoading());
    auto *level = view.findChild<QLabel *>(QStringLiteral("readiness_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text(), QStringLiteral("Optimal"));
    // The label's colour is read from its palette and is the light theme's value for the optimal
    // level.
    EXPECT_EQ(level->palette().color(QPalette::WindowText).name(), QStringLiteral("#15803d"));
    // 150 high: no factors, the note and the first insight.
    EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("readiness_factor_Sleep")), nullptr);
    EXPECT_NE(view.findChild<QWidget *>(QStringLiteral("readiness_note")), nullptr);
    const QStringList texts = labelTextsOf(&view, LabelsRead::all);
    EXPECT_TRUE(texts.contains(QStringLiteral("HRV is near your baseline.")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Second insight.")));

    // Room for everything: the four factors, the missing one as "-".
    view.resize(200, 400);
    // The new size takes effect in later events. A width of 200 is compact, and 400 - 8 - 48 = 344
    // has room for the factors, the note and the insight together.
    settleEvents();
    EXPECT_TRUE(view.sections().compact);
    EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("readiness_score_circle"))->width(), 48);
    // The last name belongs to the factor without a value in score85(), so finding it shows that a
    // missing factor keeps its place in the widget.
    for (const char *factor : {"Sleep", "HRV", "RHR", "TSB"})
        EXPECT_NE(
            view.findChild<QWidget *>(QStringLiteral("readiness_factor_") + QLatin1String(factor)),
            nullptr)
            << factor;
}

TEST_F(ReadinessWidgetTest, AFailedLoadShowsNoDataAndIsLogged)
{
    // The capture has to exist before the view does, because the failure is logged while the view
    // loads.
    tavrolo::testing::LogCapture log;
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is therefore kept in the task and rises where the task is awaited, instead of
    // leaving the call to the loader directly.
    const ReadinessWidgetContent::Loader failing = []() -> QCoro::Task<wellness::ReadinessScore> {
        throw std::runtime_error("no nights");
        co_return wellness::ReadinessScore{};
    };
    ReadinessWidgetContent view(failing);
    // The view is never shown in this test, so the load has to start without a show event.
    settleEvents();
    EXPECT_TRUE(view.hasFailed());
    const QStringList texts = labelTextsOf(&view, LabelsRead::all);
    EXPECT_TRUE(texts.contains(QStringLiteral("No readiness data")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Sync sleep data to see your score")));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("ReadinessWidget: failed to load")));
    // The text of the thrown exception must reach the log too, not just the widget's own message.
    EXPECT_TRUE(log.errors().contains(QStringLiteral("no nights")));
}

TEST_F(ReadinessWidgetTest, TheWidgetInLightAndDarkAtThreeSizes)
{
    const ReadinessWidgetContent::Loader load = []() -> QCoro::Task<wellness::ReadinessScore> {
        co_return score85();
    };
    const QString path =
        shootInBothThemes(QStringLiteral("readiness_widget.png"), [&](QImage &shot) {
            // The callback builds a fresh page each time it runs. The page owns the layout and the
            // views added to it, so they go away with it.
            const auto page = themedPage({760, 300});
            auto *row = new QHBoxLayout(page.get());
            row->setContentsMargins(16, 16, 16, 16);
            row->setSpacing(16);
            // The sizes give different selections for the same score. 200 x 150 is compact with no
            // factors, 260 x 260 leaves 192 below the circle and shows every part, and 240 x 120
            // leaves 52, too little for the factors.
            for (const QSize size : {QSize(200, 150), QSize(260, 260), QSize(240, 120)}) {
                auto *view = new ReadinessWidgetContent(load);
                view->setFixedSize(size);
                row->addWidget(view, 0, Qt::AlignTop);
            }
            page->show();
            // Loading and layout must be over before the page is grabbed, or the picture would
            // hold an unfinished state.
            settleEvents();
            tavrolo::testing::runFor(50);
            shot = page->grab().toImage();
        });
    // QFileInfo reports a size of 0 for a file that does not exist, so this covers a missing
    // picture as well as an empty one.
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::home
