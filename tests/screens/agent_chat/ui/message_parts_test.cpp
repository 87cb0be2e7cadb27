/*
 * Checks the message parts one widget at a time, from attachment chips and streaming text to tool
 * results, confirmations and the plan header. Small helpers build the input data; a test then
 * drives the widget through sync, clicks or the manual clock and reads the outcome back through
 * accessors or named child widgets. The fixture replaces the shared clock, so time moves only
 * where the clock is advanced, and limits such as 529 ms against 530 ms can be checked exactly.
 * Tests that click or read positions size and show the widget first, since those depend on its
 * layout.
 */
#include "common/ui_util.h"
#include "message_parts_fixture.h"
#include "runtime/clock.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/agent_plan_progress_header.h"
#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/confirmation_options_widget.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "screens/agent_chat/ui/thinking_indicators.h"
#include "screens/agent_chat/ui/tool_result_display.h"
#include "screens/agent_chat/ui/wave_sweep_shader.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;

// Has the same name as its base, which lives in the nested testing namespace and supplies theme
// and clock. Unqualified uses below, including TEST_F, mean this class.
class MessagePartsTest : public testing::MessagePartsTest
{
protected:
    // Reads the current theme on each call, so use it inside a test body, after SetUp has run.
    static content_widgets::TavroloMarkdownStyleSheet sheet()
    {
        return content_widgets::createTavroloMarkdownStyleSheet(kit::ThemeService::current().app);
    }
};

// Returns equal data on each call, so a test can give one copy to a chip and compare the result
// with another.
AgentAttachment session()
{
    return TrainingSessionAttachment{.sportType = QStringLiteral("Running"),
                                     .startTime = common::DateTime::local(2025, 3, 5, 9, 0),
                                     .sessionId = QStringLiteral("s1")};
}

TEST_F(MessagePartsTest, ChipShowsItsLabelOrPreviewAndAClosingMarkOnlyWhenItCanBeRemoved)
{
    AgentAttachmentChip preview({.attachment = session()});
    EXPECT_EQ(preview.labelText(),
              previewText(std::get<TrainingSessionAttachment>(session().kind())));
    EXPECT_FALSE(preview.hasCloseButton());
    // No callback means no closing mark, and the empty rectangle leaves no area that could take a
    // click.
    EXPECT_TRUE(preview.closeRect().isEmpty());
    EXPECT_TRUE(preview.toolTip().isEmpty());

    int removed = 0;
    AgentAttachmentChip picker({.attachment = session(),
                                .onRemove = [&] { ++removed; },
                                .showTooltip = true,
                                .label = QStringLiteral("Mar 5, 09:00")});
    EXPECT_EQ(picker.labelText(), QStringLiteral("Mar 5, 09:00"));
    // The tooltip is HTML. Passing it through a document leaves only its words, so the check does
    // not depend on the markup.
    QTextDocument tooltip;
    tooltip.setHtml(picker.toolTip());
    EXPECT_EQ(tooltip.toPlainText().trimmed(), session().getDisplayName());
    // closeRect() depends on the chip's size, so the chip gets its natural size before the click
    // is aimed.
    picker.resize(picker.sizeHint());
    picker.show();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.closeRect().center());
    EXPECT_EQ(removed, 1);
    // Four pixels from the left edge is outside the closing mark, so the count has to stay at 1.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(4, picker.height() / 2));
    EXPECT_EQ(removed, 1);
}

TEST_F(MessagePartsTest, ChipTakesItsLargerSizesInAWindowNarrowerThan600)
{
    QWidget window;
    auto *chip = new AgentAttachmentChip({.attachment = session(), .onRemove = [] {}}, &window);
    // The limit excludes 600 itself: 599 gives the larger sizes and 600 the smaller ones. Ending
    // on 320 shows that the same chip also switches back, because sync() reads the window width
    // again.
    for (const auto &[width, icon, label, close, padding] : {std::tuple{599, 14, 12, 12, 8},
                                                             std::tuple{600, 12, 11, 10, 6},
                                                             std::tuple{320, 14, 12, 12, 8}}) {
        window.resize(width, 200);
        window.show();
        chip->sync();
        EXPECT_EQ(chip->metrics().iconSize, icon) << width;
        EXPECT_EQ(chip->metrics().labelPixelSize, label) << width;
        EXPECT_EQ(chip->metrics().closeSize, close) << width;
        EXPECT_EQ(chip->metrics().sidePadding, padding) << width;
    }
}

TEST_F(MessagePartsTest, AStreamingBlockBlinksEvery530MsAndDropsItsCursorWhenStreamingEnds)
{
    StreamingTextBlock block(QStringLiteral("Hello"), true, sheet());
    EXPECT_TRUE(block.cursorShown());
    // Stops 1 ms short of the period, so the next single millisecond proves that the switch comes
    // at exactly 530 ms.
    m_clock->advance(529ms);
    EXPECT_TRUE(block.cursorShown());
    m_clock->advance(1ms);
    EXPECT_FALSE(block.cursorShown());
    m_clock->advance(530ms);
    EXPECT_TRUE(block.cursorShown());

    // Each blink fades linearly over 150 ms.
    m_clock->advance(530ms);
    // The cursor turned to hidden at 1590 ms, but its fade is only starting, so it is still fully
    // opaque. After 75 of 150 ms the opacity is 0.5, and after 150 ms it is 0.
    EXPECT_DOUBLE_EQ(block.cursorOpacity(), 1.0);
    m_clock->advance(75ms);
    EXPECT_NEAR(block.cursorOpacity(), 0.5, 1e-9);
    m_clock->advance(75ms);
    EXPECT_DOUBLE_EQ(block.cursorOpacity(), 0.0);
    // Completes the period: 75 + 75 + 380 = 530 ms, which brings the clock to 2120 ms, where the
    // cursor is shown again. Its absence below is therefore due to the end of streaming, not to a
    // blink.
    m_clock->advance(530ms - 150ms);

    block.sync(QStringLiteral("Hello there"), false);
    EXPECT_FALSE(block.cursorShown());
    EXPECT_EQ(block.shownText(), QStringLiteral("Hello there"));
    // Three periods is an odd number on purpose: a blink still running would have switched the
    // hidden cursor back to shown.
    m_clock->advance(530ms * 3);
    EXPECT_FALSE(block.cursorShown());
}

TEST_F(MessagePartsTest, ABlockBornStillShowsASteadyCursorOnceItStreams)
{
    StreamingTextBlock block(QStringLiteral("Hi"), false, sheet());
    EXPECT_FALSE(block.cursorShown());
    block.sync(QStringLiteral("Hi again"), true);
    // A blinking cursor would be hidden after the first and third periods, so checking each of the
    // four tells steady from blinking.
    for (int tick = 0; tick < 4; ++tick) {
        m_clock->advance(530ms);
        EXPECT_TRUE(block.cursorShown()) << tick;
    }
}

TEST_F(MessagePartsTest, StreamedDeltasAreLaidOutAtMostOncePer33MsAndTheFinalTextAtOnce)
{
    StreamingTextBlock block(QString(), true, sheet());
    // Moves past the 33 ms interval, so that the first delta can be laid out without waiting.
    m_clock->advance(40ms);
    QString text;
    for (int delta = 0; delta < 30; ++delta) {
        text += QStringLiteral("word ");
        block.sync(text, true);
        m_clock->advance(2ms);
    }
    // 60 ms of deltas: the first at once, then one per interval.
    EXPECT_LE(block.relayoutCount(), 3);
    // Deltas arrive from 0 to 58 ms, so one layout falls at 0 and one near 33 ms. The next is due
    // near 66 ms, after the loop, which makes 2 the expected count and 3 the upper limit.
    EXPECT_GE(block.relayoutCount(), 2);
    // The last deltas are still waiting for their turn; one full interval is enough for the
    // postponed layout to show them.
    m_clock->advance(StreamingTextBlock::relayoutInterval);
    EXPECT_EQ(block.shownText(), text);

    const int before = block.relayoutCount();
    // The last layout was about 27 ms ago, still inside the interval, so this text is held back
    // and the old one stays visible.
    block.sync(text + QStringLiteral("more"), true);
    EXPECT_EQ(block.shownText(), text);
    block.sync(text + QStringLiteral("end."), false);
    EXPECT_EQ(block.shownText(), text + QStringLiteral("end."));
    // Ending the stream skips the wait and replaces the text held back. Only one layout is added:
    // "more" never gets one of its own.
    EXPECT_EQ(block.relayoutCount(), before + 1);
}

// Stands for a relayout that takes its time: each view the body gets advances the clock.
class SlowRelayout final : public QObject
{
public:
    SlowRelayout(runtime::ManualClock &clock, std::chrono::milliseconds cost)
        : m_clock(clock)
        , m_cost(cost)
    {}

protected:
    // Qt sends ChildAdded to the parent while the child is being added, so the clock moves in the
    // middle of the layout and the block measures it as slow. The event is passed on, so the body
    // still handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            m_clock.advance(m_cost);
        return QObject::eventFilter(watched, event);
    }

private:
    // Borrowed from the fixture, so the clock has to outlive this filter.
    runtime::ManualClock &m_clock;
    std::chrono::milliseconds m_cost;
};

TEST_F(MessagePartsTest, AStreamedTextThatTakesLongToLayOutWaitsThreeTimesThatLongForTheNext)
{
    StreamingTextBlock block(QString(), true, sheet());
    SlowRelayout slow(*m_clock, 20ms);
    block.body()->installEventFilter(&slow);
    m_clock->advance(40ms);
    block.sync(QStringLiteral("A long answer"), true);
    // The layout began at 40 ms, and adding one view moved the clock to 60 ms. The cost of 20 ms
    // makes the next layout due three times that after the start, at 100 ms.
    ASSERT_EQ(block.relayoutCount(), 1);

    // 40 ms after the relayout began, 20 ms after it ended: past the interval, not past 60 ms.
    m_clock->advance(20ms);
    block.sync(QStringLiteral("A long answer grows"), true);
    EXPECT_EQ(block.relayoutCount(), 1);
    EXPECT_EQ(block.shownText(), QStringLiteral("A long answer"));
    // The second layout runs from inside the advance below. Without the filter it takes no clock
    // time, so the clock is not advanced again while it is already advancing.
    block.body()->removeEventFilter(&slow);
    m_clock->advance(20ms);
    EXPECT_EQ(block.relayoutCount(), 2);
    EXPECT_EQ(block.shownText(), QStringLiteral("A long answer grows"));
}

TEST_F(MessagePartsTest, DotsFollowTheClockOnlyWhileShownAndStandStillFrozen)
{
    ThinkingDotsIndicator dots(QStringLiteral("Thinking"));
    // Showing the widget is what starts its animation, and hiding it below stops it.
    dots.show();
    ASSERT_TRUE(dots.animation()->isRunning());
    m_clock->advance(600ms);
    EXPECT_NEAR(dots.dotPulse(0), 0.0, 1e-9);
    EXPECT_NEAR(dots.dotPulse(1), 1.0, 1e-9);
    EXPECT_NEAR(dots.dotPulse(2), 0.0, 1e-9);
    dots.hide();
    EXPECT_FALSE(dots.animation()->isRunning());
    // A hidden indicator must leave no timer on the clock, or it would go on asking for frames
    // nobody sees.
    EXPECT_EQ(m_clock->pendingTimers(), 0);

    // Freezing works on a hidden widget too. At 0.8 the third dot is at its peak, and the 300 ms
    // that follow must not move it.
    dots.animation()->freezeAt(0.8);
    m_clock->advance(300ms);
    EXPECT_NEAR(dots.dotPulse(2), 1.0, 1e-9);
}

TEST_F(MessagePartsTest, UnderReducedMotionTheBandStandsStillAndAsksForNoFrames)
{
    // Reduced motion is a global setting, so the destructor turns it off however the test ends.
    // Being declared before the indicator, the guard also outlives it.
    struct ReducedMotion
    {
        ReducedMotion() { common::setReduceMotion(true); }

        ~ReducedMotion() { common::setReduceMotion(false); }
    } reduced;

    ToolInterpretingIndicator reading(QStringLiteral("Reading results"));
    reading.show();
    EXPECT_FALSE(reading.band()->animation()->isRunning());
    m_clock->advance(700ms);
    // The band rests at 0 instead of wherever 700 ms would have taken it.
    EXPECT_DOUBLE_EQ(reading.band()->animation()->value(), 0.0);
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(MessagePartsTest, ThinkingStepCardsShowThePulseOnlyForTheActiveStep)
{
    ThinkingStep step;
    step.title = QStringLiteral("Looking at your week");
    step.content = QStringLiteral("Four runs");
    ThinkingStepDisplay active(step, true);
    EXPECT_TRUE(active.showsCard());
    EXPECT_NE(active.pulse(), nullptr);
    ThinkingStepDisplay older(step, false);
    EXPECT_EQ(older.pulse(), nullptr);

    // The heartbeat key outweighs being active: the same step that showed a card above now shows
    // none.
    step.statusKey = QStringLiteral("planning.heartbeat");
    ThinkingStepDisplay heartbeat(step, true);
    EXPECT_FALSE(heartbeat.showsCard());
    EXPECT_TRUE(heartbeat.isHidden());
}

TEST_F(MessagePartsTest, RunningToolLineHidesTheMessageWhileWaitingForTheAnswer)
{
    // This tool name stands for a state and not for a tool, so it is replaced by a fixed text and
    // the message is dropped.
    ToolProgressIndicator waiting(QStringLiteral("Waiting for ai response"),
                                  QStringLiteral("Step 2"));
    EXPECT_EQ(waiting.text(), QStringLiteral("Processing response"));
    EXPECT_TRUE(waiting.message().isEmpty());
    ToolProgressIndicator unnamed(QString(), std::nullopt);
    EXPECT_EQ(unnamed.text(), QStringLiteral("Working…"));
    ToolProgressIndicator named(QStringLiteral("<b>search</b>"), QStringLiteral("Looking"));
    // Markup in a tool name comes through unchanged as ordinary characters.
    EXPECT_EQ(named.text(), QStringLiteral("<b>search</b>"));
    EXPECT_EQ(named.message(), QStringLiteral("Looking"));
}

// The data is the same for each tool name, so differences between the displays built from it come
// from the name alone. It holds three rows, one warning and a query.
AgentToolResult queryResult(const char *toolName)
{
    AgentToolResult result;
    result.toolName = QString::fromUtf8(toolName);
    result.success = true;
    result.result = Json::parse(R"({"rows":[1,2,3]})");
    result.messageToUser = QStringLiteral("Executed query");
    result.metadata = Json::parse(R"({"query":"SELECT 1","validationWarnings":["slow"]})");
    result.arguments = Json::parse(R"({"sql":"SELECT 1"})");
    return result;
}

TEST_F(MessagePartsTest, AToolResultLineIsDimUntilAPanelOpensAndBuildsItsPanelsOnlyThen)
{
    ToolResultDisplay display(queryResult("sqlite_query"));
    EXPECT_EQ(display.summary(), QStringLiteral("3 rows"));
    EXPECT_EQ(display.shownWarningCount(), 1);
    EXPECT_TRUE(display.hasQueryToggle());
    EXPECT_DOUBLE_EQ(display.textOpacity(), 0.55);
    // The panel does not exist until it is first opened, so callers must expect null here.
    EXPECT_EQ(display.detailsPanel(), nullptr);

    display.toggleDetails();
    ASSERT_NE(display.detailsPanel(), nullptr);
    EXPECT_DOUBLE_EQ(display.textOpacity(), 1.0);
    display.toggleDetails();
    EXPECT_DOUBLE_EQ(display.textOpacity(), 0.55);

    // The details are closed again by now, so full opacity can only come from the query panel.
    display.toggleQueryDetails();
    ASSERT_NE(display.queryPanel(), nullptr);
    EXPECT_DOUBLE_EQ(display.textOpacity(), 1.0);
    bool showsQuery = false;
    for (const QLabel *label : display.queryPanel()->findChildren<QLabel *>())
        showsQuery = showsQuery || label->text() == QStringLiteral("SQL Query:");
    EXPECT_TRUE(showsQuery);
}

// The tool name decides what is offered: "tavrolo_query" shows warnings but no toggle, "run_sql"
// has the toggle but no warnings, and "sqlite_query" in the test above has both.
TEST_F(MessagePartsTest, OnlySqlToolsOfferTheQueryToggleAndOnlyQueriesOpenAPanel)
{
    ToolResultDisplay query(queryResult("tavrolo_query"));
    EXPECT_FALSE(query.hasQueryToggle());
    EXPECT_EQ(query.shownWarningCount(), 1);

    ToolResultDisplay sqlOnly(queryResult("run_sql"));
    EXPECT_TRUE(sqlOnly.hasQueryToggle());
    EXPECT_EQ(sqlOnly.shownWarningCount(), 0);
    sqlOnly.toggleQueryDetails();
    // The open flag changes even where no panel is built, so queryDetailsOpen() being true does
    // not mean that queryPanel() is non-null.
    EXPECT_TRUE(sqlOnly.queryDetailsOpen());
    EXPECT_EQ(sqlOnly.queryPanel(), nullptr);

    AgentToolResult noMetadata = queryResult("sqlite_query");
    // The query text comes from the metadata; without it even an SQL tool has nothing to toggle.
    noMetadata.metadata.reset();
    EXPECT_FALSE(ToolResultDisplay(noMetadata).hasQueryToggle());
}

TEST_F(MessagePartsTest, DetailsLeaveOutAResultEqualToTheArgumentsAndShowAnErrorEvenOnSuccess)
{
    AgentToolResult echoed = queryResult("echo");
    // Makes the result equal to the arguments, so showing both would repeat the same data. success
    // stays true, yet the error must still appear.
    echoed.result = *echoed.arguments;
    echoed.error = QStringLiteral("partial <i>data</i>");
    ToolResultDisplay display(echoed);
    display.toggleDetails();
    QStringList texts;
    for (const QLabel *label : display.detailsPanel()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_FALSE(texts.contains(QStringLiteral("Tool Result:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tool Arguments:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Error:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("partial <i>data</i>")));
    // Plain text format keeps tags inside tool output visible as characters instead of being
    // rendered.
    for (const QLabel *label : display.detailsPanel()->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(MessagePartsTest, AHugeResultIsShownCutToTheDetailsCap)
{
    AgentToolResult huge = queryResult("export_sessions");
    // A single JSON string of 307,200 characters, meant to exceed the cap.
    huge.result = Json(std::string(300 * 1024, 'x'));
    ToolResultDisplay display(huge);
    display.toggleDetails();
    const auto views =
        display.detailsPanel()->findChildren<display_blocks::JsonHighlightedView *>();
    // Without this check an empty list would let the loop below pass with nothing tested.
    ASSERT_FALSE(views.isEmpty());
    for (const auto *view : views)
        EXPECT_LE(view->shownText().size(), toolDetailsTextCap + 2);
}

// optionCount must lie between 0 and 3, because it is used as the end of a copy from a
// three-element array. A count of 2 gives Accept and Cancel.
ConfirmationRequestData request(int optionCount, QString prompt = QStringLiteral("Go on?"))
{
    ConfirmationRequestData data;
    data.confirmationId = QStringLiteral("c1");
    data.confirmationPrompt = std::move(prompt);
    const ConfirmationOption all[] = {
        {QStringLiteral("plan.accept"), QStringLiteral("Accept"), {}},
        {QStringLiteral("X.CANCEL"), QStringLiteral("Cancel"), {}},
        {QStringLiteral("cancel"), QStringLiteral("Other"), QStringLiteral("Something")}};
    data.confirmationOptions.assign(all, all + optionCount);
    return data;
}

TEST_F(MessagePartsTest, ConfirmationOptionsSitSideBySideOnlyWhenTwoFitAWideWindow)
{
    // Two options at 900 sit side by side. A third option or a width of 399 is each enough on its
    // own to stack them.
    for (const auto &[count, width, stacked] :
         {std::tuple{2, 900, false}, std::tuple{3, 900, true}, std::tuple{2, 399, true}}) {
        QWidget window;
        window.resize(width, 400);
        auto *options = new ConfirmationOptionsWidget(request(count), {}, &window);
        options->resize(width, 200);
        window.show();
        EXPECT_EQ(options->isStacked(), stacked) << count << " at " << width;
    }
    ConfirmationOptionsWidget three(request(3), {});
    // The id makes a button secondary, not its place or label: "X.CANCEL" counts as a cancel
    // option, while a bare "cancel" does not.
    EXPECT_FALSE(three.buttons()[0]->isSecondary());
    EXPECT_TRUE(three.buttons()[1]->isSecondary());
    EXPECT_FALSE(three.buttons()[2]->isSecondary());
}

TEST_F(MessagePartsTest, ConfirmationButtonsActWhilePendingOrFailedAndMarkTheChoice)
{
    // Records each click that gets through, so an unchanged size shows that a click was ignored.
    std::vector<QString> chosen;
    QWidget window;
    window.resize(700, 300);
    auto *options = new ConfirmationOptionsWidget(
        request(2),
        [&](const ConfirmationOption &option) { chosen.push_back(option.id); },
        &window);
    options->resize(700, 120);
    window.show();
    QTest::mouseClick(options->buttons()[0], Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1u);

    ConfirmationRequestData state = request(2).withSubmitting(QStringLiteral("plan.accept"));
    options->sync(state);
    EXPECT_TRUE(options->buttons()[0]->isSelected());
    EXPECT_DOUBLE_EQ(options->buttons()[0]->borderWidth(), 1.5);
    EXPECT_EQ(options->statusLabel()->text(), QStringLiteral("Submitting your choice..."));
    // The buttons take no clicks while a choice is being submitted, which prevents a second
    // answer.
    QTest::mouseClick(options->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1u);

    options->sync(state.withAnswered(QStringLiteral("plan.accept")));
    EXPECT_TRUE(options->statusLabel()->isHidden());
    QTest::mouseClick(options->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1u);

    // Built from the submitting state like the answered one above. A failure brings the status
    // line back, keeps the failed choice marked and accepts clicks again, so another option can be
    // chosen.
    options->sync(state.withFailure(QStringLiteral("plan.accept")));
    EXPECT_FALSE(options->statusLabel()->isHidden());
    EXPECT_TRUE(options->buttons()[0]->isSelected());
    QTest::mouseClick(options->buttons()[1], Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], QStringLiteral("X.CANCEL"));
}

TEST_F(MessagePartsTest, AnEmptyPromptLeavesNoLine)
{
    ConfirmationOptionsWidget withPrompt(request(2), {});
    ASSERT_NE(withPrompt.promptLabel(), nullptr);
    ConfirmationOptionsWidget without(request(2, QString()), {});
    EXPECT_EQ(without.promptLabel(), nullptr);
    withPrompt.resize(600, 200);
    without.resize(600, 200);
    withPrompt.show();
    without.show();
    // The first button starts at the very top, so a missing prompt leaves no gap either. Both
    // widgets were shown first so that their layouts have run.
    EXPECT_EQ(without.buttons()[0]->y(), 0);
}

// Numbers ids and titles from 1: two statuses give "Step 1" and "Step 2". Tests rely on these
// titles when they look for a step's text.
std::vector<PlanStep> plan(std::initializer_list<PlanStepStatus> statuses)
{
    std::vector<PlanStep> steps;
    int index = 0;
    for (const PlanStepStatus status : statuses) {
        ++index;
        steps.push_back({QString::number(index), QStringLiteral("Step %1").arg(index), status});
    }
    return steps;
}

// Finds a descendant by object name and type, and returns null if either does not match. Look
// parts up again after sync(), since sections can disappear.
template<typename T = QWidget>
T *part(const QWidget &header, const char *name)
{
    return header.findChild<T *>(QString::fromUtf8(name));
}

TEST_F(MessagePartsTest, PlanHeaderCountsFinishedStepsAndGroupsThem)
{
    using S = PlanStepStatus;
    AgentPlanProgressHeader header(plan({S::completed, S::inProgress, S::pending}), true, {});
    ASSERT_NE(part(header, "agent_plan_header"), nullptr);
    EXPECT_EQ(part<QLabel>(header, "agent_plan_progress_label")->text(),
              QStringLiteral("1/3 steps"));
    auto *bar = part<PlanProgressBar>(header, "agent_plan_progress_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->segments(), (std::vector{S::completed, S::inProgress, S::pending}));
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("1/3 steps"));
    QWidget *done = part(header, "agent_plan_completed_section");
    ASSERT_NE(done, nullptr);
    QStringList texts;
    for (const QLabel *label : done->findChildren<QLabel *>())
        texts << label->text();
    // The exact list also proves that the running and pending steps stay out of this section.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1 task done"), QStringLiteral("Step 1")}));
}

TEST_F(MessagePartsTest, PlanHeaderStaysOpenWhileExecutingThenCollapsesOnceAndTheUserDecides)
{
    using S = PlanStepStatus;
    AgentPlanProgressHeader header(plan({S::completed, S::inProgress}), true, {});
    // All steps are finished but the plan still counts as running, so the header stays open and
    // only the progress bar goes.
    header.sync(plan({S::completed, S::completed}), true);
    EXPECT_TRUE(header.isExpanded());
    EXPECT_EQ(part(header, "agent_plan_progress_bar"), nullptr);

    // The end of the run is what collapses the finished plan.
    header.sync(plan({S::completed, S::completed}), false);
    EXPECT_FALSE(header.isExpanded());
    EXPECT_EQ(part(header, "agent_plan_completed_section"), nullptr);

    header.resize(500, 300);
    header.show();
    QWidget *toggle = part(header, "agent_plan_toggle");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(20, toggle->height() / 2));
    EXPECT_TRUE(header.isExpanded());
    // Repeating the same state must not collapse the header again: after the one automatic
    // collapse, the user's click decides.
    header.sync(plan({S::completed, S::completed}), false);
    EXPECT_TRUE(header.isExpanded());
}

TEST_F(MessagePartsTest, APlanCreatedCompleteStartsCollapsedAndAnEmptyPlanShowsNothing)
{
    using S = PlanStepStatus;
    // Both plans are complete; only the running flag differs, and it decides whether the header
    // starts open.
    AgentPlanProgressHeader done(plan({S::completed}), false, {});
    EXPECT_FALSE(done.isExpanded());
    AgentPlanProgressHeader running(plan({S::completed}), true, {});
    EXPECT_TRUE(running.isExpanded());

    AgentPlanProgressHeader empty({}, true, {});
    // With no steps the header widget still exists but is hidden, so the lookup does not return
    // null.
    EXPECT_TRUE(part(empty, "agent_plan_header")->isHidden());
}

TEST_F(MessagePartsTest, PlanTextsTakeTheNewThemesColoursWhenTheThemeChanges)
{
    using S = PlanStepStatus;
    AgentPlanProgressHeader header(plan({S::completed, S::pending}), true, {});
    // The same label is read before and after the switch, so the new colour has to reach an
    // existing widget and not only a rebuilt one.
    auto *count = part<QLabel>(header, "agent_plan_progress_label");
    const QColor light = count->palette().color(QPalette::WindowText);
    m_theme->setDarkMode(true);
    const QColor dark = count->palette().color(QPalette::WindowText);
    EXPECT_NE(light, dark);
    // rgb() leaves out transparency, so only the colour itself is compared.
    EXPECT_EQ(dark.rgb(), kit::ThemeService::current().app.scheme.onSurface.rgb());
    m_theme->setDarkMode(false);
}

TEST_F(MessagePartsTest, ThePlanCloseButtonReportsThroughItsCallback)
{
    using S = PlanStepStatus;
    int dismissed = 0;
    AgentPlanProgressHeader header(plan({S::pending}), true, [&] { ++dismissed; });
    header.resize(500, 200);
    header.show();
    QTest::mouseClick(part(header, "agent_plan_close"), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    // The button only calls back; the header does not collapse by itself, so reacting to the
    // dismissal is up to the owner.
    EXPECT_TRUE(header.isExpanded());
}

} // namespace
} // namespace tavrolo::agent_chat
