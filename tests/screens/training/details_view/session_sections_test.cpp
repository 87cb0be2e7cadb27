#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "details_view_fakes.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/zone_table.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/sample_builders.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/training/charts/elevation_profile_graph.h"
#include "screens/training/charts/elevation_profile_model.h"
#include "screens/training/details_view/session_analysis_sections.h"
#include "screens/training/details_view/session_analysis_slots.h"
#include "screens/training/details_view/session_efficiency_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_hr_accumulation.h"
#include "screens/training/details_view/session_laps_table.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/session_metadata_header.h"
#include "screens/training/details_view/session_statistics_view.h"
#include "screens/training/details_view/template_graph_factory.h"
#include "screens/training/details_view/training_session_details.h"
#include "screens/training/map/training_session_map.h"
#include "support/await_task.h"
#include "support/busy_workers.h"
#include "support/event_turns.h"
#include "support/failing_sample_store.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/fit_parser/real_world_files.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

QStringList ids(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

/// One minute at a steady 140 bpm: the samples the page's figures and zones are made of.
LapOptions steadyMinute()
{
    LapOptions options;
    options.hrSamples = constantSeries<std::int64_t>(60, 1.0, 140);
    return options;
}

/// A one-minute session of the sport at that steady heart rate.
TrainingSession steadyMinuteOf(const QString &type)
{
    return sessionOf(type, 60, {{lapOf(60, steadyMinute())}});
}

TrainingSession twoLapRide()
{
    LapOptions powered;
    powered.powerAverage = 210.0;
    powered.totalDistance = 1609.34;
    return sessionOf(QStringLiteral("Cycling"), 600, {{lapOf(300, powered), lapOf(300, {})}});
}

TEST(SessionLapsTableTest, DefaultsByLayoutAndTheColumnControls)
{
    SessionLapsTable phone(twoLapRide(), false, true);
    EXPECT_EQ(phone.visibleColumnIds(), ids({"index", "duration", "distance"}));

    SessionLapsTable desktop(twoLapRide(), true, false);
    EXPECT_EQ(desktop.visibleColumnIds(),
              ids({"index",
                   "duration",
                   "distance",
                   "avgHr",
                   "maxHr",
                   "avgSpeed",
                   "maxSpeed",
                   "avgPower"}));
    desktop.addColumn(QStringLiteral("calories"));
    desktop.removeColumn(QStringLiteral("avgHr"));
    desktop.removeColumn(QStringLiteral("duration")); // fixed: stays
    EXPECT_EQ(desktop.visibleColumnIds(),
              ids({"index",
                   "duration",
                   "distance",
                   "maxHr",
                   "avgSpeed",
                   "maxSpeed",
                   "avgPower",
                   "calories"}));

    const auto *table = desktop.findChild<QTableWidget *>(QStringLiteral("laps_table"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Distance (mi)"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(table->item(1, 6)->text(), QStringLiteral("-")); // the lap without power
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("2"));
}

std::shared_ptr<const SessionFigures> figuresWithEffort(double effort)
{
    auto figures = std::make_shared<SessionFigures>();
    figures->totalEffort = effort;
    return figures;
}

TEST(SessionEffortSectionTest, LoadingEmptyAndTheAdvice)
{
    const SessionEffortSection loading(nullptr);
    EXPECT_NE(loading.findChild<kit::TavroloIconSvgAnimated *>(), nullptr);

    const SessionEffortSection none(figuresWithEffort(0.0));
    EXPECT_TRUE(none.isHidden());

    const SessionEffortSection moderate(figuresWithEffort(200.0));
    const auto *advice = moderate.findChild<QLabel *>(QStringLiteral("recovery_advice"));
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->text(),
              QStringLiteral("Moderate training load. Easy day recommended tomorrow."));
    EXPECT_EQ(moderate.findChild<QLabel *>(QStringLiteral("effort_total"))->text(),
              QStringLiteral("200.0"));
}

TEST(SessionEffortSectionTest, ImpactBlockAndTheFatigueAdvice)
{
    auto figures = std::make_shared<SessionFigures>();
    figures->totalEffort = 120.0;
    figures->impact =
        EffortImpact{.before = {.atl = 45.4, .ctl = 60.0, .tsb = -10.0},
                     .after = load::TrainingLoadSnapshot{.atl = 45.6, .ctl = 61.0, .tsb = -20.5}};
    const SessionEffortSection section(figures);
    EXPECT_NE(section.findChild<QWidget *>(QStringLiteral("effort_impact")), nullptr);
    EXPECT_EQ(section.findChild<QLabel *>(QStringLiteral("recovery_advice"))->text(),
              QStringLiteral("Good training stimulus. Normal recovery expected. High accumulated "
                             "fatigue - prioritize recovery."));

    figures->impact->after.reset();
    const SessionEffortSection beforeOnly(figures);
    EXPECT_EQ(beforeOnly.findChild<QWidget *>(QStringLiteral("effort_impact")), nullptr);
}

TEST(SessionDetailsSectionsTest, TheFiguresLandOnThePage)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    LapOptions options = steadyMinute();
    options.effortScoreSamples = seriesAt<double>({0, 30}, {50.0, 160.0});
    TrainingSessionDetails page(sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, options)}}),
                                registry);
    // No check that the figures are absent yet: a worker that ends before the page awaits it
    // lands them at once.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.controller().isLoading(); }));
    // The figures land in their sections; the rest of the page stays as built. The title is
    // built in the page's first turn, which may come after the load.
    ASSERT_TRUE(QTest::qWaitFor(
        [&page] { return page.findChild<QLabel *>(QStringLiteral("session_title")) != nullptr; }));
    const QLabel *title = page.findChild<QLabel *>(QStringLiteral("session_title"));
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return page.findChild<QLabel *>(QStringLiteral("recovery_advice")) != nullptr;
    }));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("session_title")), title);
    EXPECT_DOUBLE_EQ(page.figures()->totalEffort, 160.0);
    // The lower parts may still be building, a few a turn.
    EXPECT_TRUE(QTest::qWaitFor(
        [&page] { return page.findChild<QTableWidget *>(QStringLiteral("laps_table")); }));

    // The same session value again keeps the figures; a trimmed one computes anew.
    const auto first = page.figures();
    page.controller().setSession(page.controller().session());
    EXPECT_EQ(page.figures(), first);
    TrainingSessionFields trimmed = page.controller().session().fields();
    trimmed.endTime = trimmed.endTime.add(std::chrono::seconds(-10));
    page.controller().setSession(TrainingSession(trimmed));
    EXPECT_NE(page.figures(), first);
}

// The training chart is the heaviest part of the page: it is built in a timer turn after the
// column that holds it, once however often the page is rebuilt meanwhile, and kept after that.
TEST(SessionDetailsSectionsTest, TheTrainingChartComesInATurnOfItsOwn)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    TrainingSessionDetails page(steadyMinuteOf(QStringLiteral("Running")), registry);
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.controller().isLoading(); }));
    const auto charts = [&page] {
        return page.findChildren<QWidget *>(QStringLiteral("multiValueGraph"));
    };
    page.resize(1000, 1200);
    page.show();
    EXPECT_TRUE(charts().isEmpty());
    // Rebuilt twice before the chart's turn came.
    page.controller().setSession(page.controller().session());
    page.controller().errorMessage.set(QStringLiteral("late"));
    page.controller().errorMessage.set(QString());
    EXPECT_TRUE(charts().isEmpty());
    // Its turn is a timer's: the queued events (layouts, paints) go first, and the timers due
    // get their turns beside it.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(charts().isEmpty());
    // The parts above it may take several turns on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&charts] { return !charts().isEmpty(); }));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(charts().size(), 1);
    QWidget *chart = charts().front();
    EXPECT_TRUE(chart->isVisible());
    ASSERT_TRUE(testing::partsBuilt(page));
    EXPECT_NE(page.findChild<QTableWidget *>(QStringLiteral("laps_table")), nullptr);
    // A rebuild for the same session keeps it in place.
    page.controller().errorMessage.set(QStringLiteral("late"));
    EXPECT_EQ(charts(), QList<QWidget *>{chart});
    tavrolo::testing::settleEvents();
    EXPECT_EQ(charts(), QList<QWidget *>{chart});
}

// Reading the session's route match finds none: the page built without one stays as it is.
TEST(SessionDetailsSectionsTest, NoRouteMatchLeavesThePageAsBuilt)
{
    const tavrolo::testing::TempAppFolder folder;
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    TrainingSessionDetails page(sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, {})}}),
                                registry);
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.controller().isLoading(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&page] { return page.findChild<QLabel *>(QStringLiteral("session_title")) != nullptr; }));
    const QPointer<QLabel> title = page.findChild<QLabel *>(QStringLiteral("session_title"));
    EXPECT_FALSE(QTest::qWaitFor([&title] { return title.isNull(); }, 500));
    EXPECT_FALSE(page.matchedRoute().route.has_value());
}

using tavrolo::testing::FailingSampleStore;

// Default athlete settings and a sample store that fails every read.
std::shared_ptr<FailingSampleStore> withFailingStore(runtime::ServiceRegistry &registry)
{
    testing::putAthleteSettingsStore(registry);
    auto store = std::make_shared<FailingSampleStore>();
    registry.put<samplestore::AbstractDuckDbService>(store);
    return store;
}

// The heart-rate accumulation has read its samples (and, failing, left the page).
bool accumulationSettled(const TrainingSessionDetails &page)
{
    const auto *block = page.findChild<SessionHrAccumulation *>();
    return block && !block->hasContent();
}

TEST(SessionDetailsSectionsTest, TheLoadModelIsReadOnlyForASessionWithEffort)
{
    runtime::ServiceRegistry registry;
    const auto store = withFailingStore(registry);
    TrainingSessionFields fields = steadyMinuteOf(QStringLiteral("Running")).fields();
    fields.id = QStringLiteral("without-effort");
    TrainingSessionDetails withoutEffort{TrainingSession(fields), registry};
    ASSERT_TRUE(QTest::qWaitFor([&withoutEffort] {
        return withoutEffort.figures() != nullptr && accumulationSettled(withoutEffort);
    }));
    // The one read is the heart-rate accumulation's samples.
    EXPECT_EQ(store->reads, 1);

    LapOptions options = steadyMinute();
    options.effortScoreSamples = seriesAt<double>({0, 30}, {50.0, 160.0});
    TrainingSessionDetails withEffort(
        sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, options)}}), registry);
    // The failed read leaves the effort row and the advice.
    ASSERT_TRUE(QTest::qWaitFor([&withEffort] {
        return withEffort.findChild<QLabel *>(QStringLiteral("recovery_advice")) != nullptr
               && accumulationSettled(withEffort);
    }));
    // Its accumulation's samples and the load model.
    EXPECT_EQ(store->reads, 3);
    EXPECT_FALSE(withEffort.figures()->impact);
}

TEST(SessionEfficiencySectionTest, TheSplitShowsTheSectionButATrendAloneDoesNot)
{
    SessionFigures trendOnly;
    trendOnly.isRunning = true;
    trendOnly.trendPoints = {{common::DateTime::local(2024, 5, 5), 1.5}};
    QWidget page;
    auto *hidden = new SessionEfficiencySection(
        std::make_shared<const SessionFigures>(trendOnly), false, &page);
    EXPECT_TRUE(hidden->isHidden());

    SessionFigures withSplit = trendOnly;
    withSplit.split = split_analysis::SplitAnalysis{};
    auto *shown = new SessionEfficiencySection(
        std::make_shared<const SessionFigures>(withSplit), false, &page);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_NE(shown->findChild<QWidget *>(QStringLiteral("split_card")), nullptr);
    EXPECT_NE(shown->findChild<QWidget *>(QStringLiteral("trend_card")), nullptr);
    EXPECT_EQ(shown->findChild<QWidget *>(QStringLiteral("decoupling_card")), nullptr);
}

/// Counts, for every widget while it lives, its style changes and the times it was moved into
/// another parent as a built tree (with widgets under it already).
class Restyles final : public QObject
{
public:
    Restyles() { qApp->installEventFilter(this); }

    ~Restyles() override { qApp->removeEventFilter(this); }

    /// The style changes of the widget itself.
    [[nodiscard]] int of(const QWidget *widget) const { return m_restyles.value(widget); }

    /// The style changes of the widget and every widget under it.
    [[nodiscard]] int under(const QWidget *root) const { return sum(m_restyles, root); }

    /// The times the widget was moved into another parent as a built tree.
    [[nodiscard]] int moves(const QWidget *widget) const { return m_moves.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        if (event->type() == QEvent::StyleChange) {
            count(m_restyles, watched);
        } else if (event->type() == QEvent::ParentChange
                   && watched->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            count(m_moves, watched);
        }
        return false;
    }

private:
    void count(QHash<const QObject *, int> &counts, QObject *watched)
    {
        if (!m_restyles.contains(watched) && !m_moves.contains(watched)) {
            connect(watched, &QObject::destroyed, this, [this, watched] {
                m_restyles.remove(watched);
                m_moves.remove(watched);
            });
        }
        ++counts[watched];
    }

    static int sum(const QHash<const QObject *, int> &counts, const QWidget *root)
    {
        int total = counts.value(root);
        for (const QWidget *child : root->findChildren<QWidget *>()) {
            total += counts.value(child);
        }
        return total;
    }

    QHash<const QObject *, int> m_restyles;
    QHash<const QObject *, int> m_moves;
};

// Figures that fill every block of the sections that show them.
std::shared_ptr<const SessionFigures> filledFigures()
{
    SessionFigures figures;
    figures.isRunning = true;
    figures.sportType = QStringLiteral("Running");
    figures.hrPaceFactor = 1.4;
    figures.decoupling = 6.2;
    figures.split = split_analysis::SplitAnalysis{};
    figures.trendPoints = {{common::DateTime::local(2024, 5, 5), 1.5},
                           {common::DateTime::local(2024, 5, 12), 1.6}};
    figures.recommendations = {
        {.type = efficiency_trend::EfficiencyRecommendationType::Breakthrough,
         .title = QStringLiteral("Faster at the same heart rate"),
         .message = QStringLiteral("Keep the easy days easy.")}};
    figures.totalEffort = 140.0;
    figures.climbs = {{.distance = 2400.0,
                       .elevationGain = 160.0,
                       .averageGrade = 6.5,
                       .category = climbs::ClimbCategory::Cat2,
                       .ascentRate = 900.0,
                       .duration = std::chrono::minutes(11)}};
    figures.racePredictions = race::predictStandardRaces(std::chrono::minutes(50), 10'000.0);
    return std::make_shared<const SessionFigures>(std::move(figures));
}

// Under the application's style sheet every move of a built subtree to another parent restyles
// each of its widgets (and polishes again the ones with a style sheet of their own), and the
// sections hold many nested blocks. As the figures land each label and panel of a section is
// restyled at most twice: as it is made under the widget it is shown in, and as the section
// goes into the page's slot.
TEST(SessionSectionsStyleTest, ALandedSectionRestylesItsBlocksAtMostTwice)
{
    auto *application = static_cast<QApplication *>(QCoreApplication::instance());
    const QString sheet = application->styleSheet();
    application->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    LapOptions lap;
    lap.hrSamples = constantSeries<std::int64_t>(10, 1.0, 150);
    const TrainingSession run = sessionOf(QStringLiteral("Running"), 600, {{lapOf(600, lap)}});
    runtime::ServiceRegistry registry;
    SessionAnalysisSlots analysisSlots(registry);
    const auto figures = filledFigures();

    const struct
    {
        const char *name;
        std::function<QWidget *(QWidget *)> build;
    } sections[] = {
        {"efficiency",
         [&](QWidget *slot) { return new SessionEfficiencySection(figures, false, slot); }},
        {"effort", [&](QWidget *slot) { return new SessionEffortSection(figures, slot); }},
        {"analysis",
         [&](QWidget *slot) {
             return analysisSlots.buildSection(SessionSection::analysis, run, figures, slot);
         }},
    };

    for (const auto &section : sections) {
        SCOPED_TRACE(section.name);
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        page.resize(900, 1600);
        page.show();
        tavrolo::testing::settleEvents();
        const Restyles restyles;
        auto *slot = new QWidget;
        (new QVBoxLayout(slot))->setContentsMargins(0, 0, 0, 0);
        slot->hide();
        column->addWidget(slot);
        QWidget *built = section.build(slot);
        ASSERT_NE(built, nullptr);
        slot->layout()->addWidget(built);
        slot->show();
        tavrolo::testing::settleEvents();
        const QList<QFrame *> blocks = built->findChildren<QFrame *>();
        ASSERT_GT(blocks.size(), 5);
        int most = 0;
        for (const QFrame *block : blocks) {
            most = std::max(most, restyles.of(block));
        }
        EXPECT_LE(most, 2);
    }
    application->setStyleSheet(sheet);
}

TEST(SessionDetailsSectionsTest, TheSplitIsReadForARunWithSpeedAndAFailureLeavesTheRest)
{
    runtime::ServiceRegistry registry;
    const auto store = withFailingStore(registry);
    LapOptions options;
    options.hrSamples = regularSeries<std::int64_t>(
        120, 1.0, [](std::size_t i) { return static_cast<std::int64_t>(130 + i / 10); });
    options.speedSamples = constantSeries<double>(120, 1.0, 3.0);
    TrainingSessionDetails page(sessionOf(QStringLiteral("Running"), 120, {{lapOf(120, options)}}),
                                registry);
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return page.findChild<QWidget *>(QStringLiteral("decoupling_card")) != nullptr
               && accumulationSettled(page);
    }));
    // The split and the accumulation's samples.
    EXPECT_EQ(store->reads, 2);
    EXPECT_FALSE(page.figures()->split);
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("split_card")), nullptr);
}

// A run with speed alone: its figures read the split (the one store read) and nothing else.
TrainingSession heldRun()
{
    LapOptions options;
    options.speedSamples = constantSeries<double>(120, 1.0, 3.0);
    return sessionOf(QStringLiteral("Running"), 120, {{lapOf(120, options)}})
        .copyWith({.totalDistance = 360.0});
}

// Default athlete settings, the worker pool and a failing store whose first read is held.
std::shared_ptr<FailingSampleStore> withHeldStore(runtime::ServiceRegistry &registry)
{
    const auto store = withFailingStore(registry);
    store->holdFirst = true;
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    return store;
}

TEST(SessionDetailsSectionsTest, AResultForASessionNoLongerShownIsDropped)
{
    runtime::ServiceRegistry registry;
    const auto store = withHeldStore(registry);
    TrainingSessionDetails page(heldRun(), registry);
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store->reads == 1; }));

    // Trimmed while the first figures wait for the store: the trimmed ones land first.
    TrainingSessionFields trimmed = page.controller().session().fields();
    trimmed.endTime = trimmed.endTime.add(std::chrono::seconds(-10));
    trimmed.duration = std::chrono::seconds(110);
    page.controller().setSession(TrainingSession(trimmed));
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page.figures() != nullptr; }));
    const auto shown = page.figures();
    ASSERT_FALSE(shown->racePredictions.empty());
    EXPECT_EQ(shown->racePredictions, racePredictionsForSession(TrainingSession(trimmed)));

    store->release();
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store->finished == 2; }));
    EXPECT_FALSE(QTest::qWaitFor([&page, &shown] { return page.figures() != shown; }, 300));
}

TEST(SessionDetailsSectionsTest, APageClosedWhileItsFiguresLoadTakesNoResult)
{
    runtime::ServiceRegistry registry;
    const auto store = withHeldStore(registry);
    auto page = std::make_unique<TrainingSessionDetails>(heldRun(), registry);
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store->reads == 1; }));
    page.reset();
    store->release();
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store->finished == 1; }));
    tavrolo::testing::settleEvents();
}

class FakeTemplateGraphs final : public TemplateGraphFactory
{
public:
    QWidget *buildTemplateGraph(const planning::TrainingSessionTemplate &shown) override
    {
        shownIds.append(shown.id);
        return new QWidget;
    }

    QStringList shownIds;
};

// The planned block names the template by its title and draws it through the registered graph.
TEST(SessionDetailsSectionsTest, ThePlannedSessionByTitleWithItsGraph)
{
    for (const bool graphs : {false, true}) {
        SCOPED_TRACE(graphs);
        runtime::ServiceRegistry registry;
        testing::putAthleteSettingsStore(registry);
        const auto factory = std::make_shared<FakeTemplateGraphs>();
        if (graphs) {
            registry.put<TemplateGraphFactory>(factory);
        }
        TrainingSessionDetails page(twoLapRide(), registry);
        page.controller().templateToShow.set(planning::TrainingSessionTemplate{
            .id = QStringLiteral("t-17"), .title = QStringLiteral("Tempo hills")});
        ASSERT_TRUE(QTest::qWaitFor([&page] {
            return page.findChild<QLabel *>(QStringLiteral("planned_session_title")) != nullptr;
        }));
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("planned_session_title"))->text(),
                  QStringLiteral("PLANNED SESSION: TEMPO HILLS"));
        QWidget *graph = page.findChild<QWidget *>(QStringLiteral("planned_session_graph"));
        EXPECT_EQ(graph != nullptr, graphs);
        if (graph) {
            EXPECT_EQ(graph->height(), TemplateGraphFactory::graphHeight);
            EXPECT_EQ(factory->shownIds.back(), QStringLiteral("t-17"));
        }
    }
}

// A factory whose sections take 20 ms each to build, longer than the page builds in one turn.
class SlowSectionFactory final : public SessionSectionFactory
{
public:
    QWidget *buildSection(SessionSection section,
                          const TrainingSession &,
                          const std::shared_ptr<const SessionFigures> &,
                          QWidget *parent) override
    {
        if (section != SessionSection::powerCurve && section != SessionSection::analysis) {
            return nullptr;
        }
        QThread::msleep(20);
        auto *label = new QLabel(QStringLiteral("section"), parent);
        label->setObjectName(section == SessionSection::powerCurve
                                 ? QStringLiteral("slow_power_curve")
                                 : QStringLiteral("slow_analysis"));
        return label;
    }
};

// The names of the page's parts, by their place down the page; a name shown twice counts
// twice.
QStringList shownTopToBottom(const QWidget &page, const QStringList &names)
{
    std::vector<std::pair<int, QString>> placed;
    for (const QString &name : names) {
        for (const QWidget *widget : page.findChildren<QWidget *>(name)) {
            if (widget->isVisibleTo(&page)) {
                placed.emplace_back(widget->mapTo(&page, QPoint(0, 0)).y(), name);
            }
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    QStringList order;
    for (const auto &[y, name] : placed) {
        order << name;
    }
    return order;
}

/// Registers a settings store and the slow sections; gives a minute's run with heart rate.
training::TrainingSession slowSectionsRun(runtime::ServiceRegistry &registry)
{
    testing::putAthleteSettingsStore(registry);
    registry.put<SessionSectionFactory>(std::make_shared<SlowSectionFactory>());
    return steadyMinuteOf(QStringLiteral("Running"));
}

// The page builds its parts from the top for a few milliseconds a turn and the rest on the
// next turns; built out, it holds each part once, in the page's order, and the settings load
// landing meanwhile keeps what was built.
TEST(SessionDetailsSectionsTest, ThePartsAreBuiltFromTheTopOverTurns)
{
    runtime::ServiceRegistry registry;
    TrainingSessionDetails page(slowSectionsRun(registry), registry);
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("slow_analysis")), nullptr);
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("laps_table")), nullptr);
    // The title is among the first parts; on a slow machine the first slice may end before it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&page] { return page.findChild<QLabel *>(QStringLiteral("session_title")) != nullptr; }));
    const QPointer<QLabel> title = page.findChild<QLabel *>(QStringLiteral("session_title"));

    page.resize(1000, 4000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading()
               && page.findChild<QWidget *>(QStringLiteral("laps_table"))
               && page.findChild<QWidget *>(QStringLiteral("multiValueGraph"));
    }));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("session_title")), title.data());
    const QStringList names{QStringLiteral("session_title"),
                            QStringLiteral("session_compact_metrics"),
                            QStringLiteral("session-metadata-header"),
                            QStringLiteral("multiValueGraph"),
                            QStringLiteral("slow_power_curve"),
                            QStringLiteral("slow_analysis"),
                            QStringLiteral("laps_table")};
    EXPECT_EQ(shownTopToBottom(page, names), names);
}

using tavrolo::testing::BusyWorkers;

// The chart's rows and series are worked out on the worker pool: while it is busy the page
// builds its other parts, and the chart waits for its data among the parts still being built.
TEST(SessionDetailsSectionsTest, TheTrainingChartWaitsForItsDataFromTheWorkerPool)
{
    runtime::ServiceRegistry registry;
    const auto pool = std::make_shared<runtime::WorkerPool>();
    registry.put<runtime::WorkerPool>(pool);
    BusyWorkers busy(*pool);
    TrainingSessionDetails page(slowSectionsRun(registry), registry);
    page.resize(1000, 4000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading()
               && page.findChild<QWidget *>(QStringLiteral("laps_table"));
    }));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("multiValueGraph")), nullptr);
    EXPECT_TRUE(page.isBuildingParts());

    busy.release();
    ASSERT_TRUE(testing::partsBuilt(page));
    const auto *chart = page.findChild<QWidget *>(QStringLiteral("multiValueGraph"));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
}

// The compact metrics' duration is the moving time, worked out on the worker pool: while the
// pool is busy the row waits and the parts below it are built; once it is free the row shows
// the time recorded of a head unit left standing for four weeks, not its elapsed 670 hours.
TEST(SessionDetailsSectionsTest, TheCompactMetricsWaitForTheMovingTimeFromTheWorkerPool)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    const auto pool = std::make_shared<runtime::WorkerPool>();
    registry.put<runtime::WorkerPool>(pool);
    const auto parsed = fit_parser::parseFit(fit_parser::testing::lapWithoutTimesFile().bytes());
    ASSERT_TRUE(parsed && parsed->has_value());
    BusyWorkers busy(*pool);
    TrainingSessionDetails page(**parsed, registry);
    page.resize(1000, 4000);
    page.show();
    const auto metricsRow = [&page] {
        return page.findChild<QWidget *>(QStringLiteral("session_compact_metrics"));
    };
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading()
               && page.findChild<QWidget *>(QStringLiteral("session-metadata-header"));
    }));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(metricsRow(), nullptr);

    busy.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return metricsRow() != nullptr; }));
    QStringList durations;
    for (const auto *metric : metricsRow()->findChildren<display_blocks::CompactLabeledData *>()) {
        if (metric->label() == QStringLiteral("Duration")) {
            durations << metric->value();
        }
    }
    EXPECT_EQ(durations, QStringList{QStringLiteral("02:02:53")});
    EXPECT_TRUE(metricsRow()->isVisible());
}

// The training chart and the parts still waiting take turns: one pass of the event loop builds
// the chart or a slice of parts, never both, so the window answers between the two.
TEST(SessionDetailsSectionsTest, TheTrainingChartAndThePartsNeverShareATurn)
{
    runtime::ServiceRegistry registry;
    TrainingSessionDetails page(slowSectionsRun(registry), registry);
    page.resize(1000, 4000);
    page.show();
    const auto chartShown = [&page] {
        return page.findChild<QWidget *>(QStringLiteral("multiValueGraph")) != nullptr;
    };
    const QStringList partNames{QStringLiteral("slow_power_curve"),
                                QStringLiteral("slow_analysis"),
                                QStringLiteral("laps_table")};
    // Marks the parts built so far; true when one was new.
    const auto newPartsSeen = [&page, &partNames] {
        bool seen = false;
        for (const QString &name : partNames) {
            for (QWidget *part : page.findChildren<QWidget *>(name)) {
                seen = seen || !part->property("seen_before").toBool();
                part->setProperty("seen_before", true);
            }
        }
        return seen;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !page.controller().isLoading() && chartShown()
               && page.findChild<QWidget *>(QStringLiteral("laps_table"))
               && !page.isBuildingParts();
    }));
    newPartsSeen();

    // Another span of the session: the chart and the slow parts below it are built again. The
    // old chart stays until its part's turn comes, which may be a later one on a slow machine.
    const QPointer<QWidget> oldChart = page.findChild<QWidget *>(QStringLiteral("multiValueGraph"));
    ASSERT_NE(oldChart, nullptr);
    const auto newChartShown = [&page, &oldChart] {
        const auto charts = page.findChildren<QWidget *>(QStringLiteral("multiValueGraph"));
        return std::any_of(charts.begin(), charts.end(), [&oldChart](QWidget *shown) {
            return shown != oldChart.data();
        });
    };
    TrainingSessionFields trimmed = page.controller().session().fields();
    trimmed.endTime = trimmed.endTime.add(std::chrono::seconds(-10));
    page.controller().setSession(TrainingSession(trimmed));
    newPartsSeen();
    ASSERT_FALSE(newChartShown());
    int passes = 0;
    bool chart = false;
    while (!(chart && page.findChild<QWidget *>(QStringLiteral("laps_table"))) && passes < 500) {
        QCoreApplication::processEvents();
        ++passes;
        const bool chartNow = newChartShown();
        const bool partsNow = newPartsSeen();
        EXPECT_FALSE(chartNow && !chart && partsNow) << "pass " << passes;
        chart = chartNow;
    }
    EXPECT_TRUE(chart);
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("slow_analysis")).size(), 1);
}

// A factory whose sections are built at once.
class InstantSectionFactory final : public SessionSectionFactory
{
public:
    QWidget *buildSection(SessionSection section,
                          const TrainingSession &,
                          const std::shared_ptr<const SessionFigures> &,
                          QWidget *parent) override
    {
        auto *label = new QLabel(QStringLiteral("section"), parent);
        label->setObjectName(QStringLiteral("instant_section_")
                             + QString::number(static_cast<int>(section)));
        return label;
    }
};

bool isSection(QWidget *widget)
{
    return qobject_cast<SessionStatisticsView *>(widget)
           || qobject_cast<SessionEfficiencySection *>(widget)
           || qobject_cast<SessionLapsTable *>(widget)
           || widget->objectName().startsWith(QStringLiteral("instant_section_"));
}

// The sections of the page built so far that were not seen before; marks them seen.
int newSectionsSeen(const QWidget &page)
{
    int seen = 0;
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        if (isSection(widget) && !widget->property("seen_before").toBool()) {
            widget->setProperty("seen_before", true);
            ++seen;
        }
    }
    return seen;
}

// However quickly they build, the page's sections come one a pass of the event loop: what a
// section costs follows the session (the lap table of a long race), so none shares its turn
// with another.
TEST(SessionDetailsSectionsTest, EachSectionIsBuiltInATurnOfItsOwn)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<SessionSectionFactory>(std::make_shared<InstantSectionFactory>());
    TrainingSessionDetails page(steadyMinuteOf(QStringLiteral("Running")), registry);
    page.resize(1000, 4000);
    page.show();
    int sections = newSectionsSeen(page);
    EXPECT_LE(sections, 1) << "built with the page";
    int passes = 0;
    while ((page.isBuildingParts() || page.controller().isLoading()) && passes < 500) {
        QCoreApplication::processEvents();
        ++passes;
        const int built = newSectionsSeen(page);
        EXPECT_LE(built, 1) << "pass " << passes;
        sections += built;
    }
    ASSERT_FALSE(page.isBuildingParts());
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("instant_section_3")), nullptr);
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("instant_section_6")), nullptr);
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("laps_table")), nullptr);
    EXPECT_GE(sections, 4);
}

// A section's widgets are made in one turn and laid out and first painted in the next: the three
// in one pass held the window past a frame for a lap table.
TEST(SessionDetailsSectionsTest, ASectionIsShownOnATurnAfterTheOneThatMadeIt)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<SessionSectionFactory>(std::make_shared<InstantSectionFactory>());
    TrainingSessionDetails page(steadyMinuteOf(QStringLiteral("Running")), registry);
    page.resize(1000, 4000);
    page.show();
    std::vector<QPointer<QWidget>> sections;
    const auto madeThisPass = [&page, &sections] {
        int made = 0;
        for (QWidget *widget : page.findChildren<QWidget *>()) {
            if (isSection(widget) && !widget->property("made_before").toBool()) {
                widget->setProperty("made_before", true);
                EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
                sections.emplace_back(widget);
                ++made;
            }
        }
        return made;
    };
    int passes = 0;
    madeThisPass();
    while ((page.isBuildingParts() || page.controller().isLoading()) && passes < 500) {
        QCoreApplication::processEvents();
        ++passes;
        madeThisPass();
    }
    ASSERT_FALSE(page.isBuildingParts());
    EXPECT_GE(sections.size(), 4u);
    for (const QPointer<QWidget> &section : sections) {
        ASSERT_TRUE(section);
        // Shown, unless it hides itself (statistics without figures).
        EXPECT_TRUE(section->isVisible() || section->isHidden())
            << section->metaObject()->className();
    }
}

// With the window's turn queue the page builds on its turns, behind every waiter queued before,
// and leaves none queued once built.
TEST(SessionDetailsSectionsTest, ThePartsAreBuiltOnTheWindowsTurns)
{
    runtime::ServiceRegistry registry;
    const auto turns = std::make_shared<runtime::TurnQueue>();
    registry.put<runtime::TurnQueue>(turns);
    TrainingSessionDetails page(slowSectionsRun(registry), registry);
    page.resize(1000, 4000);
    page.show();
    ASSERT_TRUE(page.isBuildingParts());
    EXPECT_GE(turns->waiting(), 1u);

    ASSERT_TRUE(QTest::qWaitFor(
        [&page] { return !page.controller().isLoading() && !page.isBuildingParts(); }));
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("slow_analysis")), nullptr);
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("laps_table")), nullptr);
    EXPECT_EQ(turns->waiting(), 0u);
}

/// Default athlete settings over a fake store, put where the page listens for them.
std::shared_ptr<settings::AthleteSettingsNotifier>
listenedDefaultSettings(runtime::ServiceRegistry &registry)
{
    testing::putAthleteSettingsStore(registry);
    return testing::listenedAthleteSettings(registry);
}

// New athlete settings build the parts that show units, zones or the figures again and keep
// the others: the title, the notes header and the training chart stay the widgets they were.
TEST(SessionDetailsSectionsTest, NewAthleteSettingsKeepThePartsThatDoNotShowThem)
{
    runtime::ServiceRegistry registry;
    const auto athlete = listenedDefaultSettings(registry);
    TrainingSessionFields ride = steadyMinuteOf(QStringLiteral("Cycling")).fields();
    ride.totalDistance = 16'093.4;
    TrainingSessionDetails page{TrainingSession(ride), registry};
    page.resize(1000, 3000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading() && page.figures()
               && page.findChild<QWidget *>(QStringLiteral("laps_table"))
               && page.findChild<QWidget *>(QStringLiteral("multiValueGraph"));
    }));
    tavrolo::testing::settleEvents();
    const auto distance = [&page]() -> QPointer<display_blocks::CompactLabeledData> {
        for (auto *metric : page.findChildren<display_blocks::CompactLabeledData *>()) {
            if (metric->label() == QStringLiteral("Distance")) {
                return metric;
            }
        }
        return nullptr;
    };
    const QPointer<QWidget> kept[] = {
        page.findChild<QLabel *>(QStringLiteral("session_title")),
        page.findChild<QWidget *>(QStringLiteral("session-metadata-header")),
        page.findChild<QWidget *>(QStringLiteral("multiValueGraph"))};
    const QPointer<display_blocks::CompactLabeledData> kilometres = distance();
    ASSERT_NE(kilometres, nullptr);
    const QString kilometresValue = kilometres->value();
    const auto firstFigures = page.figures();

    settings::AthleteSettings miles = athlete->settings();
    miles.speedUnit = settings::SpeedUnit::miles;
    miles.ftp += 40;
    ASSERT_TRUE(tavrolo::testing::awaitTask(athlete->updateSettings(miles)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.figures() && page.figures() != firstFigures; }));
    tavrolo::testing::settleEvents();

    for (const auto &widget : kept) {
        EXPECT_NE(widget, nullptr);
    }
    EXPECT_EQ(kilometres, nullptr);
    ASSERT_NE(distance(), nullptr);
    EXPECT_NE(distance()->value(), kilometresValue);
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("laps_table")).size(), 1);
}

TEST(SessionDetailsSectionsTest, NewZonesAccumulateTheHeartRateTimeAnew)
{
    runtime::ServiceRegistry registry;
    const auto athlete = listenedDefaultSettings(registry);
    TrainingSessionFields ride = steadyMinuteOf(QStringLiteral("Cycling")).fields();
    ride.id = QStringLiteral("accumulated-anew");
    TrainingSessionDetails page{TrainingSession(ride), registry};
    page.resize(1000, 3000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading() && page.findChild<SessionHrAccumulation *>();
    }));
    EXPECT_EQ(page.findChild<SessionHrAccumulation *>()->heartRateZones(),
              athlete->settings().heartRateZones);

    settings::AthleteSettings lower = athlete->settings();
    lower.heartRateZones = settings::automaticHeartRateZones(150);
    ASSERT_TRUE(tavrolo::testing::awaitTask(athlete->updateSettings(lower)));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto *accumulation = page.findChild<SessionHrAccumulation *>();
        return accumulation && accumulation->heartRateZones() == lower.heartRateZones;
    })) << "the accumulation counts in the zones in force";
    EXPECT_EQ(page.findChildren<SessionHrAccumulation *>().size(), 1);
}

TEST(SessionDetailsSectionsTest, TheMapHeaderNeedsPositions)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new maps::GeneratedTileProvider; }}));
    // Pages of one session id share a controller, so each case has its own id.
    const auto page = [&registry](bool altitude) {
        LapOptions options;
        options.positionSamples = seriesAt<Coordinate>({0, 1}, {{60.17, 24.94}, {60.18, 24.95}});
        if (altitude) {
            options.altitudeSamples = seriesAt<double>({0, 1}, {12.0, 14.0});
        }
        TrainingSessionFields fields =
            sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, options)}}).fields();
        fields.id = altitude ? QStringLiteral("with-altitude") : QStringLiteral("flat");
        return std::make_unique<TrainingSessionDetails>(TrainingSession(fields), registry);
    };
    const auto withAltitude = page(true);
    ASSERT_NE(withAltitude->mapHeader(), nullptr);
    EXPECT_EQ(withAltitude->mapHeader()->height(), 400);
    const auto flat = page(false);
    ASSERT_NE(flat->mapHeader(), nullptr);
    // The map and then its profile come in the turns after the page was first drawn.
    for (const auto &shown : {withAltitude.get(), flat.get()}) {
        shown->resize(1000, 800);
        shown->show();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return withAltitude->mapHeader()->elevation() && flat->mapHeader()->map(); }));
    tavrolo::testing::settleEvents();
    EXPECT_NE(withAltitude->mapHeader()->map(), nullptr);
    EXPECT_EQ(flat->mapHeader()->elevation(), nullptr);

    TrainingSessionDetails without(sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, {})}}),
                                   registry);
    EXPECT_EQ(without.mapHeader(), nullptr);

    // A hover on the profile moves the controller's time, which the map's marker follows.
    const auto time = recordingStart().add(std::chrono::seconds(1));
    withAltitude->controller().updateCurrentTime(time);
    EXPECT_EQ(withAltitude->controller().currentTime(), time);
}

/// Registers generated map tiles besides the slow sections; gives a minute's run with a track and
/// its altitude.
training::TrainingSession slowSectionsRunWithATrack(runtime::ServiceRegistry &registry)
{
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new maps::GeneratedTileProvider; }}));
    TrainingSessionFields fields = slowSectionsRun(registry).fields();
    LapOptions options = steadyMinute();
    options.positionSamples = seriesAt<Coordinate>({0, 30}, {{60.17, 24.94}, {60.18, 24.95}});
    options.altitudeSamples = seriesAt<double>({0, 30}, {12.0, 14.0});
    fields.sessions = sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, options)}}).sessions();
    return TrainingSession(fields);
}

// With a long track the map is as heavy as a slice of parts: the page opens with its first
// parts and the header's height, and the map comes in a pass of the loop of its own once the
// header was drawn; a page not drawn waits with it.
TEST(SessionDetailsSectionsTest, TheMapHeaderIsBuiltInATurnOfItsOwn)
{
    runtime::ServiceRegistry registry;
    TrainingSessionDetails page(slowSectionsRunWithATrack(registry), registry);
    SessionMapHeader *header = page.mapHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), SessionMapHeader::headerHeight);
    EXPECT_EQ(header->map(), nullptr);
    EXPECT_EQ(header->elevation(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&page] { return page.findChild<QLabel *>(QStringLiteral("session_title")) != nullptr; }));

    // Not drawn, it waits.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(header->map(), nullptr);

    page.resize(1000, 4000);
    page.show();
    const QStringList partNames{QStringLiteral("slow_power_curve"),
                                QStringLiteral("slow_analysis"),
                                QStringLiteral("laps_table")};
    const auto partsBuilt = [&page, &partNames] {
        int count = 0;
        for (const QString &name : partNames) {
            count += static_cast<int>(page.findChildren<QWidget *>(name).size());
        }
        return count;
    };
    // Passes of the loop until `built` holds; the pass that makes it hold builds no part.
    int passes = 0;
    const auto passUntilBuiltAlone = [&](const auto &built) {
        while (!built() && passes < 1000) {
            const int before = partsBuilt();
            QCoreApplication::processEvents();
            ++passes;
            if (built()) {
                EXPECT_EQ(partsBuilt(), before) << "pass " << passes;
            }
        }
    };
    passUntilBuiltAlone([header] { return header->map() != nullptr; });
    ASSERT_NE(header->map(), nullptr);
    EXPECT_EQ(header->map()->geometry(), header->rect());
    // The profile over it, a chart of every altitude, takes the turn after: built and first
    // painted with the map, the two held the window past a frame.
    EXPECT_EQ(header->elevation(), nullptr);
    passUntilBuiltAlone([header] { return header->elevation() != nullptr; });
    ASSERT_NE(header->elevation(), nullptr);
}

/// The widths a widget was resized to, in order.
class WidthRecorder final : public QObject
{
public:
    explicit WidthRecorder(QWidget &watched) { watched.installEventFilter(this); }

    std::vector<int> widths;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            widths.push_back(static_cast<QResizeEvent *>(event)->size().width());
        return QObject::eventFilter(watched, event);
    }
};

// A page whose parts outgrow the view keeps its width as they come in: the scroll bar's place
// is kept from the first frame, so no part (the map and its route above all) is laid out and
// drawn again at a narrower width.
TEST(SessionDetailsSectionsTest, ThePageKeepsItsWidthAsItsPartsOutgrowTheView)
{
    runtime::ServiceRegistry registry;
    TrainingSessionDetails page(slowSectionsRunWithATrack(registry), registry);
    SessionMapHeader *header = page.mapHeader();
    ASSERT_NE(header, nullptr);
    const WidthRecorder headerWidths(*header);
    page.resize(1000, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page, header] {
        return header->map() && page.findChild<QWidget *>(QStringLiteral("laps_table"));
    }));
    tavrolo::testing::settleEvents();
    ASSERT_FALSE(headerWidths.widths.empty());
    EXPECT_EQ(std::set<int>(headerWidths.widths.begin(), headerWidths.widths.end()).size(), 1U)
        << "the header was laid out at " << headerWidths.widths.size() << " widths";
}

// What the map and the profile read of every sample is worked out on the pool: the window's
// thread only hands the prepared lines and points to the widgets.
TEST(SessionDetailsSectionsTest, TheMapHeaderIsBuiltFromWhatThePoolPrepared)
{
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new maps::GeneratedTileProvider; }}));
    LapOptions first;
    first.positionSamples =
        seriesAt<Coordinate>({0, 10, 20}, {{60.17, 24.94}, {60.18, 24.95}, {60.19, 24.97}});
    first.altitudeSamples = seriesAt<double>({0, 10, 20}, {12.0, 18.0, 15.0});
    LapOptions second;
    second.positionSamples = seriesAt<Coordinate>({40, 50}, {{60.20, 24.99}, {60.21, 25.0}});
    second.altitudeSamples = seriesAt<double>({50, 40}, {9.0, 11.0});
    TrainingSessionFields fields =
        sessionOf(QStringLiteral("Running"), 60, {{lapOf(30, first), lapOf(30, second)}}).fields();
    fields.id = QStringLiteral("prepared-header");
    const TrainingSession run(fields);
    TrainingSessionDetails page(run, registry);
    page.resize(1000, 1200);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page.mapHeader()->map() != nullptr; }));
    ASSERT_TRUE(testing::partsBuilt(page));

    const training_map::TrainingSessionMap *map = page.mapHeader()->map();
    EXPECT_EQ(map->lineBuildCount(), 0);
    const training_map::SessionMapLineInput ownRoad{
        .session = &run,
        .routeColor = training_map::defaultSessionRouteColor(false),
        .primaryColor = QColor(0x21, 0x96, 0xF3)};
    const auto expected = training_map::buildSessionMapLines(ownRoad);
    const auto &drawn = map->tileMap()->polylines();
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].points, expected[i].points) << i;
    }
    const auto *elevation = page.mapHeader()->elevation();
    ASSERT_NE(elevation, nullptr);
    ASSERT_NE(elevation->canvas(), nullptr);
    const auto &profile = elevation->canvas()->data().lineSeries;
    ASSERT_EQ(profile.size(), 1U);
    EXPECT_EQ(profile.front().spots, training_charts::elevationProfileSpots(run));
}

// A registered section built under the slot it is given, as a factory should.
class InPlaceSectionFactory final : public SessionSectionFactory
{
public:
    QWidget *buildSection(SessionSection section,
                          const TrainingSession &,
                          const std::shared_ptr<const SessionFigures> &,
                          QWidget *parent) override
    {
        if (section != SessionSection::powerCurve) {
            return nullptr;
        }
        auto *box = new QWidget(parent);
        box->setObjectName(QStringLiteral("in_place_section"));
        (new QVBoxLayout(box))->addWidget(new QLabel(QStringLiteral("320 W"), box));
        return box;
    }
};

// Under the application's style sheet a widget tree moved into another parent is restyled
// through its whole subtree, which made the page's turns slow. Each part is built under the
// slot it stays in, so no part arrives as a built tree: the page's own sections, the
// registered factory's, the map header and the training chart.
TEST(SessionDetailsSectionsTest, ThePartsAreBuiltWhereTheyStay)
{
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    registry.put<SessionSectionFactory>(std::make_shared<InPlaceSectionFactory>());
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new maps::GeneratedTileProvider; }}));
    LapOptions options = steadyMinute();
    options.positionSamples = seriesAt<Coordinate>({0, 30}, {{60.17, 24.94}, {60.18, 24.95}});
    options.altitudeSamples = seriesAt<double>({0, 30}, {12.0, 14.0});
    const TrainingSession run =
        sessionOf(QStringLiteral("Running"), 60, {{lapOf(30, options), lapOf(30, options)}});

    Restyles restyles;
    TrainingSessionDetails page(run, registry);
    page.resize(1000, 4000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading() && page.mapHeader()->map()
               && page.findChild<SessionLapsTable *>()
               && page.findChild<QWidget *>(QStringLiteral("multiValueGraph"));
    }));
    tavrolo::testing::settleEvents();

    const struct
    {
        const char *part;
        const QWidget *root;
    } cases[] = {
        {"map header", page.mapHeader()},
        {"compact metrics", page.findChild<QWidget *>(QStringLiteral("session_compact_metrics"))},
        {"statistics", page.findChild<SessionStatisticsView *>()},
        {"notes header", page.findChild<SessionMetadataHeader *>()},
        {"training chart", page.findChild<QWidget *>(QStringLiteral("multiValueGraph"))},
        {"registered section", page.findChild<QWidget *>(QStringLiteral("in_place_section"))},
        {"laps", page.findChild<SessionLapsTable *>()},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_NE(c.root, nullptr);
        EXPECT_EQ(restyles.moves(c.root), 0);
    }
    // The registered section's box and label take the style sheet once each, as they are made.
    EXPECT_EQ(restyles.under(page.findChild<QWidget *>(QStringLiteral("in_place_section"))), 2);
    qApp->setStyleSheet(sheet);
}

} // namespace
} // namespace tavrolo::training_details_view
