/*
 * Exercises planned session cards in two layers. The first tests call plain rules for the hover
 * card's position, labels, metrics, tags and selection keys. The rest drive real widgets in a
 * window: pointer events are sent by hand, a manual clock is advanced past the opening and closing
 * delays, and events are settled before the outcome is read. The fixture holds the clock, planning
 * state, calendar and counters that the cards share, so a card has to be built after the state it
 * should use.
 */
#include "core/usecases/storage_sync_policy.h"
#include "phase_steps.h"
#include "planning_screens_fixture.h"
#include "runtime/clock.h"
#include "screens/planning/ui/hoverable_session_widget.h"
#include "screens/planning/ui/manual_session_linking_dialog.h"
#include "screens/planning/ui/planned_session_card_rules.h"
#include "screens/planning/ui/planned_session_hover_overlay.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/planning/planning_repository_stubs.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using std::chrono::milliseconds;
using tavrolo::testing::settleEvents;

// Sends the event straight to the widget; the real cursor is not moved. sendEvent returns after
// the handler has run, so a delay started there is already pending when the test advances the
// clock.
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(2, 2),
                      widget->mapTo(widget->window(), QPointF(2, 2)),
                      widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(PlannedSessionCardRulesTest, TheHoverCardSitsBesideItsAnchorWithinTheScreen)
{
    const QSize screen(1440, 900);

    // The card is placed as 260 wide and 350 high, 8 beside its anchor and 16 from the screen's
    // edges. For an anchor at x = 1036, 1036 + 120 + 8 = 1164 and 1164 + 260 = 1424, exactly 1440
    // - 16, so it stays on the right; one pixel further it moves to 1037 - 268 = 769. The top is
    // limited to 900 - 16 - 350 = 534, and the top margin of 16 wins when the screen is too low.
    const struct
    {
        const char *what;
        std::optional<QRect> anchor;
        QSize screen;
        std::optional<QPoint> at;
    } cases[] = {
        {"right of the card", QRect(100, 100, 120, 40), screen, QPoint(228, 100)},
        {"ends just at the right margin", QRect(1036, 100, 120, 40), screen, QPoint(1164, 100)},
        {"one past the margin: left", QRect(1037, 100, 120, 40), screen, QPoint(769, 100)},
        {"near the right edge", QRect(1300, 100, 120, 40), screen, QPoint(1032, 100)},
        {"near the bottom", QRect(100, 700, 120, 40), screen, QPoint(228, 534)},
        {"fits just above the bottom margin", QRect(100, 534, 120, 40), screen, QPoint(228, 534)},
        {"bottom-right corner", QRect(1300, 850, 120, 40), screen, QPoint(1032, 534)},
        {"a screen too low: the top margin",
         QRect(100, 50, 120, 40),
         QSize(800, 300),
         QPoint(228, 16)},
        {"scrolled above the top", QRect(100, -30, 120, 40), screen, QPoint(228, 16)},
        {"no anchor box", std::nullopt, screen, std::nullopt},
        {"an anchor not laid out", QRect(100, 100, 0, 0), screen, std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hoverCardPosition(c.anchor, c.screen), c.at);
    }
}

TEST(PlannedSessionCardRulesTest, LabelsStatusesAndMetricsOfTheHoverCard)
{
    const std::pair<WorkoutType, const char *> types[] = {
        {WorkoutType::swim, "Swim"},
        {WorkoutType::bike, "Bike"},
        {WorkoutType::run, "Run"},
        {WorkoutType::xTrain, "Cross Training"},
        {WorkoutType::mtb, "Mountain Bike"},
        {WorkoutType::strength, "Strength"},
        {WorkoutType::xcSki, "Cross Country Ski"},
        {WorkoutType::rowing, "Rowing"},
        {WorkoutType::walk, "Walk"},
        {WorkoutType::other, "Other"},
    };
    for (const auto &[type, text] : types)
        EXPECT_EQ(workoutTypeLabel(type), QString::fromLatin1(text));

    const struct
    {
        PlannedSessionStatus status;
        const char *label;
        QRgb color;
    } statuses[] = {
        {PlannedSessionStatus::scheduled, "Scheduled", 0xFF1E88E5},
        {PlannedSessionStatus::completed, "Completed", 0xFF43A047},
        {PlannedSessionStatus::skipped, "Skipped", 0xFF757575},
        {PlannedSessionStatus::rescheduled, "Rescheduled", 0xFFFB8C00},
    };

    for (const auto &c : statuses) {
        const PlannedStatusLook look = plannedStatusLook(c.status);
        EXPECT_EQ(look.label, QString::fromLatin1(c.label));
        EXPECT_EQ(look.color.rgba(), c.color) << c.label;
    }
    // Scheduled and rescheduled share an icon, so label and colour alone tell them apart.
    EXPECT_EQ(plannedStatusLook(PlannedSessionStatus::scheduled).icon,
              plannedStatusLook(PlannedSessionStatus::rescheduled).icon);
    EXPECT_NE(plannedStatusLook(PlannedSessionStatus::scheduled).icon,
              plannedStatusLook(PlannedSessionStatus::completed).icon);

    // Planned hours are rounded to whole minutes before they are split.
    const std::pair<double, const char *> hours[] = {
        {1.5, "1h 30m"},
        {2.0, "2h "},
        {1.999, "2h "},
        {0.25, "15m"},
        {0.999, "1h "},
        {10.0 / 60.0, "10m"},
    };
    // 1.999 h is 119.94 min and becomes 120, so it reads 2h and not 1h 60m. Zero minutes are left
    // out but the space after the h stays, and the hours are left out below one full hour.
    for (const auto &[value, text] : hours)
        EXPECT_EQ(plannedHoursText(value), QString::fromLatin1(text)) << value;

    TrainingSessionTemplate full =
        testing::workoutTemplate(QStringLiteral("t"), QStringLiteral("x"));
    // Expected from these values: 12345 m becomes 12.3 km with one decimal, 85.5 rounds up to 86,
    // and 0.8 is padded to two decimals.
    full.totalTimePlanned = 1.5;
    full.distancePlanned = 12345;
    full.tssPlanned = 85.5;
    full.ifPlanned = 0.8;
    // Top-level steps: a repetition counts once, whatever it holds.
    full.structure = {testing::timed(600),
                      testing::repetition({testing::timed(60), testing::timed(90)}),
                      testing::timed(300)};
    QStringList shown;
    for (const HoverMetric &metric : hoverCardMetrics(full))
        shown << metric.label + u'=' + metric.value;
    EXPECT_EQ(shown,
              QStringList({"Duration=1h 30m", "Distance=12.3 km", "TSS=86", "IF=0.80", "Steps=3"}));
    // An absent value or an empty structure drops its metric entirely, and the remaining ones keep
    // their order.
    full.totalTimePlanned.reset();
    full.tssPlanned.reset();
    full.structure.clear();
    shown.clear();
    for (const HoverMetric &metric : hoverCardMetrics(full))
        shown << metric.label;
    EXPECT_EQ(shown, QStringList({"Distance", "IF"}));
    EXPECT_TRUE(hoverCardMetrics(testing::workoutTemplate(QStringLiteral("e"), QStringLiteral("e")))
                    .empty());

    EXPECT_EQ(deletePlannedSessionMessage(QStringLiteral("Easy run")),
              QStringLiteral("Are you sure you want to delete \"Easy run\"?"));
}

TEST(PlannedSessionCardRulesTest, WeekCardTagsAndAdditiveSelection)
{
    // Tags need a slot of at least 60; 59.9 shows neither chips nor a badge. From there on two
    // chips are the limit and `more` counts the rest, so 5 tags give 2 and 3.
    const struct
    {
        int loaded;
        double slot;
        int chips;
        int more;
    } tags[] = {
        {5, 60, 2, 3},
        {5, 59.9, 0, 0},
        {3, 80, 2, 1},
        {2, 80, 2, 0},
        {1, 60, 1, 0},
        {0, 100, 0, 0},
    };

    for (const auto &c : tags) {
        SCOPED_TRACE(std::to_string(c.loaded) + " tags on " + std::to_string(c.slot));
        const SessionCardTagSummary summary = sessionCardTagSummary(c.loaded, c.slot);
        EXPECT_EQ(summary.chips, c.chips);
        EXPECT_EQ(summary.more, c.more);
    }
    // Shift, Control or Meta adds to the selection. Alt alone does not, and holding it does not
    // cancel Shift.
    const std::pair<Qt::KeyboardModifiers, bool> modifiers[] = {
        {Qt::NoModifier, false},
        {Qt::ShiftModifier, true},
        {Qt::ControlModifier, true},
        {Qt::MetaModifier, true},
        {Qt::AltModifier, false},
        {Qt::AltModifier | Qt::ShiftModifier, true},
    };
    for (const auto &[held, additive] : modifiers)
        EXPECT_EQ(isAdditiveSelection(held), additive) << held.toInt();
}

/// Throws on every delete.
class RefusingDeletes final : public testing::PlannedSessionRepositoryStub
{
public:
    QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() override
    {
        co_return std::vector<PlannedTrainingSession>{};
    }

    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(DateTime, DateTime) override
    {
        co_return std::vector<PlannedTrainingSession>{};
    }

    QCoro::Task<void> deletePlannedSession(QString) override
    {
        throw std::runtime_error("database is locked");
        // Not reached, but co_return is what makes this function a coroutine: the exception is
        // then kept in the task and surfaces where it is awaited, instead of being thrown at the
        // call.
        co_return;
    }
};

class PlannedSessionCardsTest : public testing::PlanningScreensFixture
{
protected:
    // m_clock is initialised in its declaration, so it exists before this body runs.
    // countingServices copies m_services, and through that copy the cards wait on the clock that
    // the tests advance.
    PlannedSessionCardsTest() { m_services.clock = m_clock; }

    PlannedSessionCardServices countingServices()
    {
        PlannedSessionCardServices services = m_services;
        services.loadTags =
            [this](QString templateId) -> QCoro::Task<std::vector<TemplateTagWithAbstractTag>> {
            ++m_tagReads;
            // The captured `this` is used before the co_await and not after it. A lambda coroutine
            // reaches its captures through the lambda object, which may be gone on resumption,
            // while templateId was copied into the coroutine.
            auto pending = getTemplateTagsWithColors(m_database, templateId);
            co_return co_await std::move(pending);
        };
        return services;
    }

    /// A stored template with tags of these names (the first with a custom name).
    TrainingSessionTemplate templateWithTags(const QString &id, int count)
    {
        TrainingSessionTemplate made = testing::workoutTemplate(id, QStringLiteral("Tempo run"));
        // Stored before tagging, so the tags are attached to a template that exists, and again
        // afterwards to save the collected tag ids.
        storeTemplate(made);
        for (int i = 0; i < count; ++i)
            made.tagIds.push_back(tavrolo::testing::awaitTask(createAndAddTemplateTag(
                m_database, id, QStringLiteral("tag%1").arg(i), QStringLiteral("0xFF3B82F6"))));
        storeTemplate(made);
        return made;
    }

    /// A session card at `box` in the shown window.
    HoverableSessionWidget *card(HoverableSessionWidget::Setup setup, QRect box)
    {
        if (!m_window)
            showWindow(1000, nullptr, 800);
        // Overwrites any services in the given setup, so cards made here share the clock and count
        // their tag reads. The window becomes the card's parent and owner.
        setup.services = countingServices();
        auto *made = new HoverableSessionWidget(std::move(setup), m_window.get());
        made->setGeometry(box);
        made->show();
        settleEvents();
        return made;
    }

    // 60 is the lowest slot height at which tags are shown. The state and calendar pointers are
    // borrowed and read at the time of the call, so a test that replaces m_state has to do so
    // first.
    HoverableSessionWidget::Setup setupOf(const TrainingSessionTemplate &workout,
                                          const PlannedTrainingSession &planned)
    {
        return {.plannedSession = planned,
                .workoutTemplate = workout,
                .color = QColor(0xE5, 0x39, 0x35),
                .slotHeight = 60,
                .planningState = m_state.get(),
                .calendarState = m_calendar.get(),
                .onTap = [this] { ++m_taps; }};
    }

    [[nodiscard]] PlannedSessionHoverOverlay *hoverCard() const
    {
        return find<PlannedSessionHoverOverlay>(QStringLiteral("plannedSessionHoverOverlay"));
    }

    /// Rests the pointer on the card until its hover card shows.
    PlannedSessionHoverOverlay *openHover(HoverableSessionWidget *session)
    {
        enter(session);
        m_clock->advance(milliseconds(400));
        settleEvents();
        return hoverCard();
    }

    [[nodiscard]] QStringList labelTexts(const QWidget *within) const
    {
        QStringList texts;
        for (const auto *label : within->findChildren<QLabel *>()) {
            // Asks whether the label would show if `within` did, so hidden labels are skipped
            // whatever the state of the windows above it.
            if (label->isVisibleTo(within))
                texts << label->text();
        }
        return texts;
    }

    /// The card of the easy run planned at m_when.
    HoverableSessionWidget *easyRunCard(QRect box)
    {
        return card(setupOf(m_easyRun, m_easyRunSession), box);
    }

    /// Once the pointer has left the hover card, it stays 200 ms and not a millisecond more.
    void expectClosesAfterTheLeaveDelay(const PlannedSessionHoverOverlay *hover)
    {
        // The pointer must have left, or the card been unpinned, just before this call. Stopping
        // at 199 ms shows that the card does not go early; `hover` is compared by address and not
        // dereferenced.
        m_clock->advance(milliseconds(199));
        settleEvents();
        EXPECT_EQ(hoverCard(), hover);
        m_clock->advance(milliseconds(1));
        settleEvents();
        EXPECT_EQ(hoverCard(), nullptr);
    }

    void pickMenuEntry(HoverableSessionWidget *session, const QString &entry)
    {
        QTest::mouseClick(session, Qt::RightButton, {}, QPoint(10, 10));
        settleEvents();
        QWidget *row = nullptr;
        // Rows are matched by their accessible name. Hidden ones are passed over, so a menu that
        // is no longer showing cannot be picked, and among several matches the last one wins.
        for (auto *candidate : m_window->findChildren<QWidget *>(QStringLiteral("menu-item"))) {
            if (candidate->isVisible() && candidate->accessibleName() == entry)
                row = candidate;
        }
        // A failed ASSERT leaves this helper but not its caller, which carries on unless it checks
        // for the failure.
        ASSERT_NE(row, nullptr) << entry.toStdString();
        tavrolo::testing::clickCentre(row);
    }

    /// Deletes the card's session through its menu and the confirmation, until a toast says
    /// how it went.
    void deleteThroughTheMenu(HoverableSessionWidget *session)
    {
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE, since a failed wait below would
        // otherwise just return to a test that goes on.
        pickMenuEntry(session, QStringLiteral("Delete"));
        ASSERT_TRUE(testing::waitFor(
            [&] { return find(QStringLiteral("dialog-destructive")) != nullptr; }));
        press(QStringLiteral("dialog-destructive"));
        // Any toast text ends this wait, so no earlier toast may still be showing.
        ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    PlannedSessionCardServices m_services;
    int m_tagReads = 0;
    int m_taps = 0;
    // Declared before the session below because members are initialised in declaration order, and
    // m_easyRunSession reads both m_when and m_easyRun.id.
    const DateTime m_when = DateTime::local(2026, 3, 4, 7, 30);
    const TrainingSessionTemplate m_easyRun =
        testing::workoutTemplate(QStringLiteral("t1"), QStringLiteral("Easy run"));
    const PlannedTrainingSession m_easyRunSession =
        testing::plannedOn(QStringLiteral("p1"), m_easyRun.id, m_when);
};

TEST_F(PlannedSessionCardsTest, RestingOnTheCardOpensItsHoverCardAfter400Milliseconds)
{
    auto *session = easyRunCard(QRect(100, 100, 140, 50));
    auto *beside = new QPushButton(QStringLiteral("elsewhere"), m_window.get());
    beside->setGeometry(600, 600, 100, 30);
    beside->show();
    int besidePresses = 0;
    QObject::connect(beside, &QPushButton::pressed, [&] { ++besidePresses; });

    // Passing over it opens nothing.
    enter(session);
    // One millisecond short of the delay. Leaving now has to cancel the wait, or the next 1000 ms
    // would open a hover card with the pointer elsewhere.
    m_clock->advance(milliseconds(399));
    leave(session);
    m_clock->advance(milliseconds(1000));
    settleEvents();
    EXPECT_EQ(hoverCard(), nullptr);
    EXPECT_FALSE(session->hasHoverCard());

    enter(session);
    m_clock->advance(milliseconds(399));
    settleEvents();
    EXPECT_EQ(hoverCard(), nullptr);
    m_clock->advance(milliseconds(1));
    settleEvents();
    auto *hover = hoverCard();
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(session->hasHoverCard());
    // 100 + 140 + 8 = 248 puts it to the right of the session card, level with its top.
    EXPECT_EQ(hover->mapTo(m_window.get(), QPoint(0, 0)), QPoint(248, 100));
    EXPECT_EQ(hover->width(), 260);
    EXPECT_LE(hover->height(), 350);
    // The card grows under the pointer and shrinks back once it has left.
    EXPECT_TRUE(testing::waitFor([&] { return std::abs(session->scale() - 1.03) < 1e-9; }));

    // Leaving the session card without entering the hover card keeps it open.
    leave(session);
    // The 200 ms closing delay belongs to leaving the hover card. Leaving the session card starts
    // none, so the pointer has time to cross the 8 px gap between the two.
    m_clock->advance(milliseconds(5000));
    settleEvents();
    EXPECT_NE(hoverCard(), nullptr);
    EXPECT_TRUE(testing::waitFor([&] { return session->scale() == 1.0; }));

    // A press elsewhere closes it and still reaches what was pressed.
    QTest::mouseClick(beside, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(hoverCard(), nullptr);
    EXPECT_FALSE(session->hasHoverCard());
    EXPECT_EQ(besidePresses, 1);

    // A press on the hover card itself keeps it.
    hover = openHover(session);
    ASSERT_NE(hover, nullptr);
    // Half of the 260 width and 4 px above the bottom edge; the height is read from the widget
    // because it is checked only to be at most 350.
    QTest::mouseClick(hover, Qt::LeftButton, {}, QPoint(130, hover->height() - 4));
    settleEvents();
    EXPECT_EQ(hoverCard(), hover);

    // A click on the session card closes it, then hands over to the day column.
    QTest::mouseClick(session, Qt::LeftButton, {}, QPoint(10, 10));
    settleEvents();
    EXPECT_EQ(hoverCard(), nullptr);
    // Exactly one: the earlier presses on the button and on the hover card must not count as taps.
    EXPECT_EQ(m_taps, 1);

    // A card going away takes its hover card along.
    hover = openHover(session);
    ASSERT_NE(hover, nullptr);
    delete session;
    settleEvents();
    EXPECT_EQ(hoverCard(), nullptr);
    // A timer left behind could later fire for the deleted session.
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(PlannedSessionCardsTest, NearTheRightAndBottomEdgesTheHoverCardTurnsInwards)
{
    // To the right of this card the hover card would end at 840 + 140 + 8 + 260 = 1248, past the
    // limit of 984, so it goes left. Its top is pulled up from 720 to 434.
    auto *session = easyRunCard(QRect(840, 720, 140, 50));
    auto *hover = openHover(session);
    ASSERT_NE(hover, nullptr);
    // Window 1000 × 800: to the card's left, its top 366 above the bottom.
    EXPECT_EQ(hover->mapTo(m_window.get(), QPoint(0, 0)), QPoint(840 - 268, 800 - 366));
}

TEST_F(PlannedSessionCardsTest, LeavingTheHoverCardClosesItUnlessPinnedOrReentered)
{
    auto *session = easyRunCard(QRect(100, 100, 140, 50));
    auto *hover = openHover(session);
    ASSERT_NE(hover, nullptr);

    enter(hover);
    leave(hover);
    // Re-entering one millisecond before closing cancels the delay. The next leave starts a full
    // 200 ms anew, not the 1 ms that was left.
    m_clock->advance(milliseconds(199));
    enter(hover);
    m_clock->advance(milliseconds(1000));
    settleEvents();
    EXPECT_EQ(hoverCard(), hover);

    leave(hover);
    expectClosesAfterTheLeaveDelay(hover);
    EXPECT_FALSE(session->hasHoverCard());

    // Pinned it stays after the pointer left; unpinned away from the pointer it goes.
    hover = openHover(session);
    ASSERT_NE(hover, nullptr);
    enter(hover);
    auto *pin = find(QStringLiteral("hover-pin"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Keep open"));
    tavrolo::testing::clickCentre(pin);
    EXPECT_TRUE(hover->isPinned());
    // Looks the button up again instead of using `pin`, so it reads the one in place after the
    // toggle.
    EXPECT_EQ(find(QStringLiteral("hover-pin"))->toolTip(), QStringLiteral("Unpin"));
    leave(hover);
    m_clock->advance(milliseconds(5000));
    settleEvents();
    EXPECT_EQ(hoverCard(), hover);
    // The pointer is already outside, so no further leave event is sent; unpinning itself has to
    // start the 200 ms delay.
    hover->togglePin();
    expectClosesAfterTheLeaveDelay(hover);
}

TEST_F(PlannedSessionCardsTest, TheHoverCardShowsTheTemplateAndTheSession)
{
    TrainingSessionTemplate workout = templateWithTags(QStringLiteral("t1"), 2);
    // Set after the template was stored and not saved again, so the texts found below come from
    // the template handed to the card, not from the database.
    workout.description = QStringLiteral("Steady effort in zone 3");
    workout.totalTimePlanned = 1.5;
    workout.distancePlanned = 15000;
    PlannedTrainingSession planned = testing::plannedOn(QStringLiteral("p1"), workout.id, m_when);
    planned.status = PlannedSessionStatus::completed;
    planned.notes = QStringLiteral("Went well");
    auto *session = card(setupOf(workout, planned), QRect(100, 100, 140, 70));
    ASSERT_TRUE(testing::waitFor([&] { return !session->isLoadingTags(); }));
    auto *hover = openHover(session);
    ASSERT_NE(hover, nullptr);
    ASSERT_TRUE(testing::waitFor([&] { return !hover->isLoadingTags(); }));
    settleEvents();

    const QStringList texts = labelTexts(hover);
    for (const char *text : {"Tempo run",
                             "Run",
                             "Completed",
                             "Steady effort in zone 3",
                             "1h 30m",
                             "Duration",
                             "15.0 km",
                             "Distance",
                             "Tags",
                             "Notes",
                             "Went well"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(texts.filter(QStringLiteral(" at 07:30")).size(), 1);
    QStringList tags = hover->tagLabels();
    tags.sort();
    EXPECT_EQ(tags, QStringList({"tag0", "tag1"}));
    EXPECT_EQ(hover->findChildren<kit::TagChipSquared *>().size(), 2);

    // Bare: no metrics row, no tags section and no tag read, no notes.
    QTest::mouseClick(session, Qt::LeftButton, {}, QPoint(10, 10));
    settleEvents();
    // Taken before the second card is built, so a read by either that card or its hover card would
    // show. The first hover card is already closed, so hoverCard() finds the new one.
    const int readsBefore = m_tagReads;
    const auto bare = testing::workoutTemplate(QStringLiteral("t2"), QStringLiteral("Rest"));
    auto *other = card(setupOf(bare, testing::plannedOn(QStringLiteral("p2"), bare.id, m_when)),
                       QRect(100, 300, 140, 70));
    hover = openHover(other);
    ASSERT_NE(hover, nullptr);
    settleEvents();
    EXPECT_FALSE(hover->isLoadingTags());
    EXPECT_EQ(m_tagReads, readsBefore);
    // The empty sections must be absent as widgets; merely hiding them would not pass.
    EXPECT_EQ(hover->findChild<QWidget *>(QStringLiteral("hover-metrics")), nullptr);
    EXPECT_EQ(hover->findChild<QWidget *>(QStringLiteral("hover-tags-heading")), nullptr);
    EXPECT_EQ(hover->findChild<QWidget *>(QStringLiteral("hover-notes")), nullptr);
    EXPECT_TRUE(labelTexts(hover).contains(QStringLiteral("Scheduled")));
}

TEST_F(PlannedSessionCardsTest, FiveTagsShowTwoChipsAndABadgeOnlyOnATallEnoughSlot)
{
    const TrainingSessionTemplate workout = templateWithTags(QStringLiteral("t5"), 5);
    const auto planned = testing::plannedOn(QStringLiteral("p1"), workout.id, m_when);
    auto *tall = card(setupOf(workout, planned), QRect(100, 100, 160, 60));
    ASSERT_TRUE(testing::waitFor([&] { return !tall->isLoadingTags(); }));
    settleEvents();
    EXPECT_EQ(tall->findChildren<kit::TagChipSquared *>().size(), 2);
    EXPECT_EQ(tall->moreTagsText(), QStringLiteral("+3"));
    EXPECT_EQ(m_tagReads, 1);

    auto setup = setupOf(workout, planned);
    // One below the limit of 60: the card shows no chips and does not ask for the tags at all, so
    // the read count stays at 1.
    setup.slotHeight = 59;
    auto *shorter = card(setup, QRect(300, 100, 160, 59));
    settleEvents();
    EXPECT_FALSE(shorter->isLoadingTags());
    EXPECT_TRUE(shorter->findChildren<kit::TagChipSquared *>().empty());
    EXPECT_TRUE(shorter->moreTagsText().isEmpty());
    EXPECT_EQ(m_tagReads, 1);
}

TEST_F(PlannedSessionCardsTest, TheMenuSelectsLinksEditsAndDeletes)
{
    storeTemplate(m_easyRun);
    storeSession(m_easyRunSession);
    startCalendar(m_when);
    auto *session = easyRunCard(QRect(100, 100, 140, 50));

    QStringList labels;
    for (const auto &item : session->menuItems())
        labels << item.label;
    EXPECT_EQ(labels, QStringList({"Select", "Link Session", "Edit Time", "Delete"}));
    pickMenuEntry(session, QStringLiteral("Select"));
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), std::vector<QString>{m_easyRunSession.id});
    // Selecting through the menu changed the calendar; the card's own flag, which decides between
    // Select and Deselect, is set here by hand.
    session->setSelected(true);
    EXPECT_EQ(session->menuItems().front().label, QStringLiteral("Deselect"));

    runtime::ServiceRegistry::instance().put<SessionLinkingService>(m_linking);
    pickMenuEntry(session, QStringLiteral("Link Session"));
    // The result is kept instead of asserted at once, so that the service is removed first. A
    // failed ASSERT would return early and leave it in the shared registry for later tests.
    const bool linking = testing::waitFor([&] {
        auto *dialog = m_window->findChild<ManualSessionLinkingDialog *>();
        return dialog && !dialog->isLoading();
    });
    runtime::ServiceRegistry::instance().remove<SessionLinkingService>();
    ASSERT_TRUE(linking);
    kit::OverlayHost::of(m_window.get())->dismissAll();
    settleEvents();

    pickMenuEntry(session, QStringLiteral("Edit Time"));
    ASSERT_TRUE(testing::waitFor(
        [&] { return m_window->findChild<TemplateAssignmentDialog *>() != nullptr; }));
    // Opened on the session itself: its template picked and its time proposed.
    const auto *assignment = m_window->findChild<TemplateAssignmentDialog *>();
    ASSERT_TRUE(assignment->selectedTemplate().has_value());
    EXPECT_EQ(assignment->selectedTemplate()->id, m_easyRun.id);
    EXPECT_EQ(assignment->selectedDateTime(), m_when);
    kit::OverlayHost::of(m_window.get())->dismissAll();
    settleEvents();

    // Cancelled: nothing happens.
    pickMenuEntry(session, QStringLiteral("Delete"));
    ASSERT_TRUE(testing::waitFor([&] { return find(QStringLiteral("dialog-cancel")) != nullptr; }));
    EXPECT_TRUE(labelTexts(m_window.get())
                    .contains(QStringLiteral("Are you sure you want to delete \"Easy run\"?")));
    press(QStringLiteral("dialog-cancel"));
    settleEvents();
    EXPECT_EQ(storedSessions().size(), 1U);

    ASSERT_NO_FATAL_FAILURE(deleteThroughTheMenu(session));
    EXPECT_EQ(toastText(), QStringLiteral("Deleted \"Easy run\""));
    EXPECT_TRUE(storedSessions().empty());
    // The id selected through the menu at the start must go with the session, or the calendar
    // would hold a selection of something deleted.
    EXPECT_TRUE(m_calendar->selectedPlannedSessionIds().empty());
}

TEST_F(PlannedSessionCardsTest, AFailedDeleteKeepsTheSessionAndSaysSo)
{
    storeTemplate(m_easyRun);
    storeSession(m_easyRunSession);
    // The deletion goes to a store that refuses it.
    auto services = this->services();
    const auto refusing = std::make_shared<RefusingDeletes>();
    // Of the services, the delete use case alone is swapped, and the same stub fills both of its
    // repository parameters. The others stay as the fixture gave them.
    services.deletePlannedSession = std::make_shared<DeletePlannedTrainingSessionUseCase>(
        refusing, refusing, std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr));
    // Replaced before the card is built, since setupOf takes the raw pointer that m_state holds at
    // that moment.
    m_state = std::make_unique<PlanningState>(services);
    ASSERT_TRUE(testing::waitFor([&] { return !m_state->isLoading(); }));
    tavrolo::testing::awaitTask(m_state->refresh());
    startCalendarOver(*m_state, m_when).togglePlannedSessionSelection(m_easyRunSession.id, false);

    auto *session = easyRunCard(QRect(100, 100, 140, 50));
    ASSERT_NO_FATAL_FAILURE(deleteThroughTheMenu(session));
    // The toast has a general text; the reason carried by the exception, "database is locked", is
    // not part of it.
    EXPECT_EQ(toastText(), QStringLiteral("Failed to delete session"));
    EXPECT_EQ(storedSessions().size(), 1U);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), std::vector<QString>{m_easyRunSession.id});
    // The very same widget must remain, not a rebuilt one.
    EXPECT_EQ(find<HoverableSessionWidget>(QStringLiteral("hoverableSessionWidget")), session);
}

TEST_F(PlannedSessionCardsTest, ScreenshotsOfTheSessionCardAndItsHoverCardInLightAndDark)
{
    TrainingSessionTemplate workout = templateWithTags(QStringLiteral("t1"), 5);
    workout.title = QStringLiteral("Threshold intervals 4 × 8 min");
    workout.description =
        QStringLiteral("Warm up 15 min, then four blocks of eight minutes at threshold with two "
                       "minutes easy jogging between them, and a relaxed cool-down.");
    workout.totalTimePlanned = 1.25;
    workout.distancePlanned = 14200;
    workout.tssPlanned = 92;
    workout.ifPlanned = 0.91;
    workout.structure = {testing::timed(900),
                         testing::repetition({testing::timed(480), testing::timed(120)}),
                         testing::timed(600)};
    PlannedTrainingSession planned = testing::plannedOn(QStringLiteral("p1"), workout.id, m_when);
    planned.notes = QStringLiteral("Keep the last block controlled.");
    const auto rest = testing::workoutTemplate(
        QStringLiteral("t2"), QStringLiteral("Easy spin"), WorkoutType::bike);
    // card() is not used in this test because it builds in the fixture's window, while these cards
    // belong to the window handed to the callbacks.
    const auto services = countingServices();
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        {640, 480},
        [&](QWidget &window) {
            auto setup = setupOf(workout, planned);
            setup.services = services;
            auto *first = new HoverableSessionWidget(setup, &window);
            // Two session cards share the window, so the second callback needs a name to find the
            // one with tags.
            first->setObjectName(QStringLiteral("shot-card"));
            first->setGeometry(40, 40, 170, 64);
            first->show();
            auto second = setupOf(rest, testing::plannedOn(QStringLiteral("p2"), rest.id, m_when));
            second.services = services;
            second.color = QColor(0x1E, 0x88, 0xE5);
            second.selected = true;
            auto *other = new HoverableSessionWidget(second, &window);
            other->setGeometry(40, 130, 170, 40);
            other->show();
        },
        [&](QWidget &window) {
            auto *first = window.findChild<HoverableSessionWidget *>(QStringLiteral("shot-card"));
            // Inside a lambda a failed ASSERT returns from the lambda alone, so the test itself
            // goes on.
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(testing::waitFor([&] { return !first->isLoadingTags(); }));
            enter(first);
            m_clock->advance(milliseconds(400));
            auto *hover = window.findChild<PlannedSessionHoverOverlay *>();
            ASSERT_NE(hover, nullptr);
            ASSERT_TRUE(testing::waitFor([&] { return !hover->isLoadingTags(); }));
        });
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("planning_session_cards.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::planning
