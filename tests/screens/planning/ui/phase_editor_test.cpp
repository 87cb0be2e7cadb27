/*
 * Exercises the phase editor as a user would, with real focus, key presses, clicks and dropdown
 * picks in a shown window. The fixture plays the owner: each step that arrives is recorded and set
 * on the slot again, which makes a new editor, so tests look widgets up afresh after an update. A
 * manual clock, shared before any editor exists, decides when the 300 ms name timer and the 500 ms
 * hand-over wait end. Deferred work such as focus changes and list building needs event-loop turns
 * instead, so tests advance the clock and let events settle separately.
 */
#include "screens/planning/ui/phase_editor.h"

#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "phase_steps.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/phase_editor_slot.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/memory_athlete_settings.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/kit_button_base.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using runtime::Milliseconds;
using tavrolo::testing::settleEvents;

using testing::repetition;
using testing::step;
using testing::timed;

// isVisibleTo() tells whether the widget would show if root did, so root need not be on screen. A
// name that is not found also gives false, so expecting false does not prove that the widget
// exists.
bool isShown(const QWidget *root, const QString &name)
{
    const auto *widget = root->findChild<QWidget *>(name);
    return widget && widget->isVisibleTo(root);
}

// Accepts a null root so that lookups can be nested: a missing sub-phase gives null instead of a
// crash. Names such as phaseNameEditor occur in every nested editor, so find the sub-phase first
// and search inside it.
template<typename T = QWidget>
T *named(const QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

/// An owner as the template editor is one: every step it receives replaces its phase.
class PhaseEditorTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        // Must come before show(), so that the editors run on the manual clock.
        runtime::Clock::setShared(m_clock);
    }

    void TearDown() override
    {
        // The window goes first, so its editors are destroyed while the settings notifier and the
        // clock they were made with are still in place. Both are process-wide and would otherwise
        // reach into the next test.
        m_window.reset();
        runtime::ServiceRegistry::instance().remove<settings::AthleteSettingsNotifier>();
        runtime::Clock::setShared(nullptr);
        ThemedTest::TearDown();
    }

    // Call before show(), so that the editor finds these settings when it is built.
    void useAthlete(settings::AthleteSettings athlete)
    {
        runtime::ServiceRegistry::instance().put<settings::AthleteSettingsNotifier>(
            std::make_shared<settings::AthleteSettingsNotifier>(std::move(athlete)));
    }

    // Replaces the window of an earlier call, which a test may rely on to go through several
    // phases. m_updates and the counters are not reset.
    PhaseEditorSlot *show(WorkoutStepPtr phase)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_outside = new QLineEdit(m_window.get());
        m_outside->setObjectName(QStringLiteral("outside"));
        layout->addWidget(m_outside);
        m_slot = new PhaseEditorSlot(0,
                                     {.phase = std::move(phase),
                                      .onUpdate =
                                          [this](WorkoutStepPtr step) {
                                              m_updates.push_back(step);
                                              // Recorded first and moved second; the other way
                                              // round, a null step would be stored. Setting the
                                              // phase replaces the editor, so pointers into the
                                              // old one must not be used after an update.
                                              m_slot->setPhase(std::move(step), true);
                                          },
                                      .onDelete = [this] { ++m_deletes; },
                                      .onAddSubPhase = [this] { ++m_subPhasesAdded; },
                                      .isLast = true},
                                     m_window.get());
        layout->addWidget(m_slot);
        m_window->resize(900, 900);
        m_window->show();
        // A widget has focus only while its window is the active one, and the tests depend on
        // focus moving.
        QApplication::setActiveWindow(m_window.get());
        settleEvents();
        return m_slot;
    }

    [[nodiscard]] PhaseEditor *editor() const { return m_slot->editor(); }

    // A failed assertion here leaves just this function, and the test goes on. Text goes in after
    // what the field already holds: typing " easy" into Run gives Run easy.
    static void focusAndType(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::TabFocusReason);
        settleEvents();
        ASSERT_TRUE(field->hasFocus());
        // A tab into a line edit selects its text; type after it instead.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->end(false);
        QTest::keyClicks(field, text);
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_outside = nullptr;
    PhaseEditorSlot *m_slot = nullptr;
    std::vector<WorkoutStepPtr> m_updates;
    int m_deletes = 0;
    int m_subPhasesAdded = 0;
};

TEST_F(PhaseEditorTest, LeavingTheNameFieldHandsTheNameOverOnceAndMakesANewEditor)
{
    show(timed(300, QStringLiteral("Run")));
    PhaseEditor *first = editor();
    focusAndType(named(first, QStringLiteral("phaseNameEditor")), QStringLiteral(" easy"));
    // The name timer ended at 300, so a step is held until 800. Moving the focus away sends it
    // now, without the clock moving.
    m_clock->advance(Milliseconds(400));
    EXPECT_TRUE(m_updates.empty());

    m_outside->setFocus(Qt::TabFocusReason);
    settleEvents();
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updates[0]->name, "Run easy");
    EXPECT_NE(editor(), first);
    EXPECT_EQ(editor()->objectName(), "phaseEditor_0");
    m_clock->advance(Milliseconds(2000));
    EXPECT_EQ(m_updates.size(), 1U);
}

TEST_F(PhaseEditorTest, TheFocusedSubPhaseFieldKeepsFocusAndCaretWhenTheTreeIsMadeAgain)
{
    show(repetition({timed(60, QStringLiteral("Fast")), timed(30, QStringLiteral("Easy"))}));
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("toggleSubPhases")));
    auto *firstName =
        named(named(editor(), QStringLiteral("subphase_0_0")), QStringLiteral("phaseNameEditor"));
    focusAndType(firstName, QStringLiteral("er"));
    // Ends the first field's name timer, so that leaving the field has a finished step to pass to
    // the parent.
    m_clock->advance(Milliseconds(300));

    // Into the next sub-phase: the first hands over to its parent, which holds it 500 ms.
    auto *secondName = qobject_cast<QLineEdit *>(
        named(named(editor(), QStringLiteral("subphase_0_1")), QStringLiteral("phaseNameEditor")));
    focusAndType(secondName, QStringLiteral("ier"));
    // A caret in the middle tells a restored position from the end, where setting text or typing
    // would leave it.
    secondName->setCursorPosition(2);
    EXPECT_TRUE(m_updates.empty());
    m_clock->advance(Milliseconds(500));
    settleEvents();

    ASSERT_EQ(m_updates.size(), 1U);
    ASSERT_TRUE(m_updates[0]->steps);
    EXPECT_EQ((*m_updates[0]->steps)[0]->name, "Faster");
    auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(editor()->isAncestorOf(focused));
    // This text has not been reported yet, as the sub-phase's own hand-over was still 300 ms away.
    // The new tree must take it over from the old field, not from the step.
    EXPECT_EQ(focused->text(), "Easyier");
    EXPECT_EQ(focused->cursorPosition(), 2);
    // Typing at position 2 proves that the restored caret is the one in use: Ea, then the mark,
    // then syier.
    QTest::keyClicks(focused, QStringLiteral("!"));
    EXPECT_EQ(focused->text(), "Ea!syier");

    // What was typed there before the tree was made again still reaches the owner.
    m_outside->setFocus(Qt::TabFocusReason);
    settleEvents();
    // The name timer (300), the sub-phase's hand-over (500), then its parent's (500).
    m_clock->advance(Milliseconds(1299));
    EXPECT_EQ(m_updates.size(), 1U);
    m_clock->advance(Milliseconds(1));
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ((*m_updates[1]->steps)[0]->name, "Faster");
    EXPECT_EQ((*m_updates[1]->steps)[1]->name, "Ea!syier");
}

// Makes count one-minute steps named S0, S1 and so on, so that a name tells the position its
// sub-phase came from.
WorkoutStepPtr repetitionOfNamed(int count)
{
    std::vector<WorkoutStepPtr> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(timed(60, QStringLiteral("S%1").arg(i)));
    return repetition(std::move(steps));
}

// Counts editors at all depths but not root itself. Below editor() that is the sub-phases built so
// far; below m_slot it adds the top-level editor and any replaced ones not yet taken down.
qsizetype phaseEditorsBelow(const QWidget *root)
{
    return root->findChildren<PhaseEditor *>().size();
}

/// Lets the event loop turn until the condition holds; false when it never does.
bool settleUntil(const std::function<bool()> &condition)
{
    // Event turns do not move the manual clock, so this waits for queued work only, never for a
    // debounce. The limit of 1000 turns keeps a condition that never holds from hanging the test.
    for (int turn = 0; turn < 1000 && !condition(); ++turn)
        QCoreApplication::processEvents();
    return condition();
}

QString nameIn(const QWidget *editor, int position)
{
    const auto *field =
        named<QLineEdit>(named(editor, QStringLiteral("subphase_0_%1").arg(position)),
                         QStringLiteral("phaseNameEditor"));
    // The marker keeps a sub-phase that is not built yet apart from one whose name is empty.
    return field ? field->text() : QStringLiteral("(not built)");
}

TEST_F(PhaseEditorTest, ALongSubPhaseListIsBuiltOverTurnsAndRebuildsMeanwhileKeepEditsAndFocus)
{
    constexpr int count = 20;
    show(repetitionOfNamed(count));
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("toggleSubPhases")));
    EXPECT_NE(named(editor(), QStringLiteral("subphase_0_0")), nullptr);
    ASSERT_TRUE(settleUntil([&] { return phaseEditorsBelow(editor()) == count; }));

    // Leaving the 16th sub-phase for the 17th hands its name to the parent, which hands the
    // repetition over 500 ms later: the new editor opens its list with the 17th built first, in
    // the place it had, and the ones above it follow without moving it.
    focusAndType(
        named(named(editor(), QStringLiteral("subphase_0_15")), QStringLiteral("phaseNameEditor")),
        QStringLiteral("x"));
    m_clock->advance(Milliseconds(300));
    QWidget *typedIn =
        named(named(editor(), QStringLiteral("subphase_0_16")), QStringLiteral("phaseNameEditor"));
    focusAndType(typedIn, QStringLiteral("y"));
    // Measured in window coordinates, since the field itself is about to be replaced and only its
    // place on screen can be compared.
    const QPoint place = typedIn->mapTo(m_window.get(), QPoint());
    m_clock->advance(Milliseconds(500));
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ((*m_updates[0]->steps)[15]->name, "S15x");
    auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(editor()->isAncestorOf(focused));
    EXPECT_EQ(focused->text(), "S16y");
    // Just the focused sub-phase exists at this point; the other 19 are left for later turns.
    EXPECT_EQ(phaseEditorsBelow(editor()), 1);
    // A few turns build some of the list but not all of it. S0 is already there, above the focused
    // field, and yet that field has not moved.
    settleEvents(3);
    EXPECT_EQ(focused->mapTo(m_window.get(), QPoint()), place);
    EXPECT_LT(phaseEditorsBelow(editor()), count);
    EXPECT_EQ(nameIn(editor(), 0), "S0");

    // Handed over again before the list is complete, while the replaced editors still wait to
    // be taken down.
    QTest::keyClicks(focused, QStringLiteral("z"));
    // Ends the name timer of the new field, so that leaving it passes S16yz to the parent, whose
    // 500 ms then lead to the second update.
    m_clock->advance(Milliseconds(300));
    m_outside->setFocus(Qt::TabFocusReason);
    m_clock->advance(Milliseconds(500));
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ((*m_updates[1]->steps)[15]->name, "S15x");
    EXPECT_EQ((*m_updates[1]->steps)[16]->name, "S16yz");

    // The replaced editors are all taken down; the last one's list, opened, is whole, each
    // sub-phase once.
    ASSERT_TRUE(settleUntil([&] { return phaseEditorsBelow(m_slot) == 1; }));
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("toggleSubPhases")));
    ASSERT_TRUE(settleUntil([&] { return phaseEditorsBelow(m_slot) == count + 1; }));
    // Further turns must not add a sub-phase twice, so the count is checked once more after
    // reaching 21.
    settleEvents();
    EXPECT_EQ(phaseEditorsBelow(m_slot), count + 1);
    EXPECT_EQ(nameIn(editor(), 15), "S15x");
    EXPECT_EQ(nameIn(editor(), 16), "S16yz");
    EXPECT_EQ(nameIn(editor(), count - 1), QStringLiteral("S%1").arg(count - 1));
}

TEST_F(PhaseEditorTest, RemovingTheOnlySubPhaseHidesTheRepeatCondition)
{
    show(repetition({timed(60, QStringLiteral("Fast"))}));
    EXPECT_TRUE(isShown(editor(), QStringLiteral("repeatConditionSection")));
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("toggleSubPhases")));
    tavrolo::testing::clickCentre(
        named(named(editor(), QStringLiteral("subphase_0_0")), QStringLiteral("deletePhase")));

    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updates[0]->type, StepType::step);
    EXPECT_FALSE(m_updates[0]->repeatCondition);
    EXPECT_FALSE(isShown(editor(), QStringLiteral("repeatConditionSection")));
    EXPECT_FALSE(isShown(editor(), QStringLiteral("subPhaseList")));
    // Deleting a nested phase is the parent's own edit and arrives as an update; the owner's
    // onDelete is for the top-level phase.
    EXPECT_EQ(m_deletes, 0);
}

TEST_F(PhaseEditorTest, OnlyATopLevelPhaseAddsSubPhases)
{
    show(repetition({timed(60, QStringLiteral("Fast"))}));
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("toggleSubPhases")));
    auto *nested = named<kit::KitButtonBase>(named(editor(), QStringLiteral("subphase_0_0")),
                                             QStringLiteral("addSubPhase"));
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->isEnabled());
    tavrolo::testing::clickCentre(nested);
    EXPECT_EQ(m_subPhasesAdded, 0);

    // The nested button has the same name, but is disabled and added nothing. The count of 1 shows
    // that this click reached the outer one.
    tavrolo::testing::clickCentre(named(editor(), QStringLiteral("addSubPhase")));
    EXPECT_EQ(m_subPhasesAdded, 1);
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(PhaseEditorTest, ZoneSelectorsOfferTheAthletesZonesOrSayThereAreNone)
{
    settings::AthleteSettings athlete;
    athlete.heartRateZones = {
        {.name = QStringLiteral("Zone 2"), .lowerBound = 118, .upperBound = 135}};
    athlete.paceZones.clear();
    useAthlete(athlete);
    show(timed(600, QStringLiteral("Steady")));
    // A dropdown's object name ends in its current choice. Finding target_type_heartRateZone
    // further down therefore also confirms that this pick took effect.
    named<kit::DropdownButtonBase>(editor(), QStringLiteral("target_type_none"))->pickIndex(1);
    settleEvents();
    EXPECT_TRUE(m_updates.empty());
    auto *zones = named<kit::DropdownButtonBase>(editor(), QStringLiteral("hr_zone_none"));
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->itemLabels(), QStringList{"Zone 2 (118-135 bpm)"});
    EXPECT_EQ(zones->shownText(), "Select Zone");
    zones->pickIndex(0);
    settleEvents();
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updates[0]->intensityTarget->minValue, 118);
    // The zone pick was reported at once and made a new editor, so the selector is looked up
    // again, now under the position of the chosen zone.
    EXPECT_EQ(named<kit::DropdownButtonBase>(editor(), QStringLiteral("hr_zone_0"))->shownText(),
              "Zone 2 (118-135 bpm)");

    named<kit::DropdownButtonBase>(editor(), QStringLiteral("target_type_heartRateZone"))
        ->pickIndex(4);
    settleEvents();
    auto *message = named<QLabel>(editor(), QStringLiteral("noZonesMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(),
              "No pace zones configured. Please set up zones in athlete settings.");
}

TEST_F(PhaseEditorTest, AnAthleteInMilesGetsYardsMilesAndPacesPerMile)
{
    settings::AthleteSettings athlete;
    athlete.speedUnit = settings::SpeedUnit::miles;
    useAthlete(athlete);
    show(timed(300, QStringLiteral("Run")));
    // Entry 1 is distance. The change is reported without the clock moving, and the athlete's unit
    // makes it yards instead of metres.
    named<kit::DropdownButtonBase>(editor(), QStringLiteral("duration_type_time"))->pickIndex(1);
    settleEvents();
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updates[0]->length.unit, LengthUnit::yard);
    auto *units = named<kit::DropdownButtonBase>(editor(), QStringLiteral("distance_unit_yard"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->itemLabels(), (QStringList{"yd", "mi"}));

    named<kit::DropdownButtonBase>(editor(), QStringLiteral("target_type_none"))->pickIndex(5);
    settleEvents();
    bool labelled = false;
    // The label is searched by its text, so the test does not depend on where in the editor it
    // stands.
    for (const QLabel *label : editor()->findChildren<QLabel *>())
        labelled = labelled || label->text() == "Pace (min/mi)";
    EXPECT_TRUE(labelled);
}

TEST_F(PhaseEditorTest, AKeptTargetIsShownReadOnlyUnderItsKind)
{
    const struct
    {
        IntensityTarget target;
        const char *select;
        const char *text;
    } cases[] = {
        {{IntensityUnit::percentOfThresholdHr, 85, 136, 153},
         "Percent of Threshold HR",
         "85 % of threshold HR (136-153 bpm)"},
        {{IntensityUnit::rpe, 7, std::nullopt, std::nullopt}, "RPE", "RPE 7"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        show(step({.name = QStringLiteral("Tempo"),
                   .length = {LengthUnit::second, 600},
                   .intensityTarget = c.target}));
        const QString key =
            QStringLiteral("target_type_") + intensityUnitNames.nameOf(c.target.unit);
        auto *select = named<kit::DropdownButtonBase>(editor(), key);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->shownText(), QString::fromLatin1(c.select));
        auto *kept = named<QLabel>(editor(), QStringLiteral("keptTarget"));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->text(), QString::fromLatin1(c.text));
        // A kept target offers no input at all: the minimum field is not merely hidden, it does
        // not exist.
        EXPECT_EQ(named(editor(), QStringLiteral("targetMinEditor")), nullptr);
    }
}

TEST_F(PhaseEditorTest, ThePercentLabelAndTheZoneListsFollowTheAthleteSettings)
{
    auto store = std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>();
    settings::AthleteSettings athlete;
    // Cleared explicitly, so the first label does not depend on a default threshold. The store
    // gets the same settings, so loading them brings none back.
    athlete.lthr.reset();
    store->stored = athlete;
    auto &registry = runtime::ServiceRegistry::instance();
    // The repository has to be registered before the notifier is initialized and asked to update
    // settings.
    registry.put<settings::AbstractAthleteSettingsRepository>(store);
    useAthlete(athlete);
    const auto notifier = registry.find<settings::AthleteSettingsNotifier>();
    tavrolo::testing::awaitTask(notifier->initialize());

    show(timed(600, QStringLiteral("Steady")));
    named<kit::DropdownButtonBase>(editor(), QStringLiteral("target_type_none"))->pickIndex(3);
    settleEvents();
    // Looks the label up on every call, as the editor may have rebuilt it, and gives an empty text
    // if there is none.
    const auto rangeLabel = [this] {
        const auto *label = named<QLabel>(editor(), QStringLiteral("rangeLabel"));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(rangeLabel(), "% of Threshold HR (No LTHR set)");

    athlete.lthr = 170;
    EXPECT_TRUE(tavrolo::testing::awaitTask(notifier->updateSettings(athlete)));
    settleEvents();
    EXPECT_EQ(rangeLabel(), "% of Threshold HR (LTHR: 170 bpm)");

    named<kit::DropdownButtonBase>(editor(), QStringLiteral("target_type_percentOfThresholdHr"))
        ->pickIndex(1);
    settleEvents();
    // The zone selector is already open when the list changes, so it must follow the notifier
    // without another pick.
    athlete.heartRateZones = {
        {.name = QStringLiteral("Easy"), .lowerBound = 100, .upperBound = 140}};
    EXPECT_TRUE(tavrolo::testing::awaitTask(notifier->updateSettings(athlete)));
    settleEvents();
    const auto *zones = named<kit::DropdownButtonBase>(editor(), QStringLiteral("hr_zone_none"));
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->itemLabels(), QStringList{"Easy (100-140 bpm)"});
    // TearDown() removes only the notifier, so the repository this test added is taken out here.
    registry.remove<settings::AbstractAthleteSettingsRepository>();
}

TEST_F(PhaseEditorTest, ItsLabelsTakeTheColoursOfANewTheme)
{
    show(timed(300, QStringLiteral("Run")));
    // Switched after the editor is shown, so this checks that existing labels are recoloured, and
    // without any event turn in between.
    m_theme->setDarkMode(true);
    const QColor dark = m_theme->tokens().app.text.bodyMedium.color;
    const auto labels = editor()->findChildren<QLabel *>();
    // Without this the loop below would pass on an editor that has no labels.
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel *label : labels)
        EXPECT_EQ(label->palette().color(QPalette::WindowText), dark)
            << label->text().toStdString();
}

} // namespace
} // namespace tavrolo::planning
