/*
 * Drives the tool approval card as a user would and checks what it reports back. The fixture owns
 * one card whose callbacks write into plain records, and the tests alternate setToolCalls with
 * clicks on children found by object name. The card rebuilds its body and deletes the old widgets
 * later, so lookups first flush pending deletions. State such as an open card, the raw JSON view
 * or typed reject text belongs to the call id and survives a new setToolCalls. The last test
 * covers the texts alone, in English and Finnish.
 */
#include "screens/agent_chat/ui/tool_call_approval_widget.h"

#include "l10n/l10n.h"
#include "screens/agent_chat/ui/tool_parameter_visualizer_widget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

using Json = nlohmann::ordered_json;

// Defaults to a pending call with an empty argument object, the shortest call that the card lists.
PendingToolCall call(const QString &id,
                     const QString &toolName,
                     Json arguments = Json::object(),
                     ToolCallApprovalStatus status = ToolCallApprovalStatus::pending)
{
    PendingToolCall made;
    made.id = id;
    made.toolName = toolName;
    made.arguments = std::move(arguments);
    made.status = status;
    return made;
}

struct Decision
{
    QString id;
    bool approved;
    // nullopt means that no instructions were given, which is kept apart from an empty string.
    std::optional<QString> instructions;

    // Lets a whole list of decisions be compared at once, so order and unexpected extra reports
    // are checked too.
    bool operator==(const Decision &) const = default;
};

class ToolCallApprovalWidgetTest : public ::testing::Test
{
protected:
    // The callbacks capture this and write to members declared after card, so they may run only
    // once the fixture is fully built; here they run on clicks inside the tests.
    ToolCallApprovalWidgetTest()
        : card(
            {.onToolCallDecision =
                 [this](const QString &id, bool approved, const std::optional<QString> &text) {
                     decisions.push_back({id, approved, text});
                 },
             .onApproveAndDontAskAgain = [this](const QString &id) { alwaysApproved.append(id); },
             .onApproveAll = [this] { ++approveAllCount; },
             .onRejectAll = [this] { ++rejectAllCount; }})
    {
        card.resize(600, 800);
    }

    /// The named child of the current body; bodies replaced by a rebuild are gone first.
    template<typename T = QWidget>
    T *part(const QString &name)
    {
        // Without this flush findChild could return a widget of the old body that has the same
        // name. It also makes a nullptr result mean that the part is really absent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return card.findChild<T *>(name);
    }

    void click(const QString &name)
    {
        QWidget *target = part(name);
        // ASSERT leaves click() but not the calling test, so the caller goes on and fails at its
        // next check.
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
    }

    // Dereferences the label directly, so call it while the card lists at least one pending call.
    QString sentence() { return part<QLabel>(QStringLiteral("tool_approval_sentence"))->text(); }

    ToolCallApprovalWidget card;
    std::vector<Decision> decisions;
    QStringList alwaysApproved;
    int approveAllCount = 0;
    int rejectAllCount = 0;
};

TEST_F(ToolCallApprovalWidgetTest, OnePendingCallHasNoBulkButtons)
{
    card.setToolCalls({call("a", "metric_query")});
    EXPECT_EQ(sentence(), "The following 1 tool requires your approval before execution.");
    EXPECT_EQ(part(QStringLiteral("tool_approve_all")), nullptr);
    EXPECT_EQ(part(QStringLiteral("tool_reject_all")), nullptr);
    // The card does not drop the call after a decision; it waits for the next setToolCalls. That
    // is why the second button can still be clicked, and it reports through its own callback
    // without adding a decision.
    click(QStringLiteral("tool_approve_a"));
    click(QStringLiteral("tool_approve_always_a"));
    EXPECT_EQ(decisions, (std::vector<Decision>{{"a", true, std::nullopt}}));
    EXPECT_EQ(alwaysApproved, QStringList{"a"});
}

TEST_F(ToolCallApprovalWidgetTest, ApproveAndDontAskAgainTakesTheWholeWidthOfTheDecision)
{
    card.setToolCalls({call("a", "metric_query")});
    // The geometry is valid only after the card is shown and its layout has run, hence the event
    // processing before anything is measured.
    card.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const QWidget *reject = part(QStringLiteral("tool_reject_a"));
    const QWidget *approve = part(QStringLiteral("tool_approve_a"));
    const QWidget *always = part(QStringLiteral("tool_approve_always_a"));
    ASSERT_TRUE(reject && approve && always);
    // The widgets may have different parents, so all edges are mapped to card coordinates. Reject
    // marks the left edge of the row and Approve the right one.
    const int rowLeft = reject->mapTo(&card, QPoint(0, 0)).x();
    const int rowRight = approve->mapTo(&card, QPoint(approve->width(), 0)).x();
    EXPECT_EQ(always->mapTo(&card, QPoint(0, 0)).x(), rowLeft);
    EXPECT_EQ(always->mapTo(&card, QPoint(always->width(), 0)).x(), rowRight);
}

TEST_F(ToolCallApprovalWidgetTest, OnlyPendingCallsAreListedAndBulkButtonsReportOnce)
{
    // Call b is already approved: it gets no buttons and is not counted, so three calls give a
    // count of 2 and the plural sentence.
    card.setToolCalls({call("a", "metric_query"),
                       call("b", "sqlite_query", {}, ToolCallApprovalStatus::approved),
                       call("c", "run_code")});
    EXPECT_EQ(card.shownCallCount(), 2);
    EXPECT_EQ(sentence(), "The following 2 tools require your approval before execution.");
    EXPECT_EQ(part(QStringLiteral("tool_approve_b")), nullptr);
    click(QStringLiteral("tool_approve_all"));
    click(QStringLiteral("tool_reject_all"));
    EXPECT_EQ(approveAllCount, 1);
    EXPECT_EQ(rejectAllCount, 1);
    // The bulk buttons report through their own callbacks and do not also send one decision per
    // call.
    EXPECT_TRUE(decisions.empty());

    // With no pending call left the card hides itself.
    card.setToolCalls({call("a", "metric_query", {}, ToolCallApprovalStatus::approved)});
    EXPECT_EQ(card.shownCallCount(), 0);
    EXPECT_TRUE(card.isHidden());
}

TEST_F(ToolCallApprovalWidgetTest, RejectingAsksForInstructionsAndSendsThemTrimmed)
{
    card.setToolCalls({call("a", "metric_query"), call("b", "run_code")});
    click(QStringLiteral("tool_reject_a"));
    EXPECT_TRUE(decisions.empty()) << "the first Reject only opens the field";
    ASSERT_TRUE(card.isRejecting("a"));
    EXPECT_FALSE(card.isRejecting("b"));

    // The spaces must survive cancelling and reopening untouched; trimming happens when the
    // rejection is sent.
    part<QLineEdit>(QStringLiteral("tool_reject_instructions_a"))->setText("  use X  ");
    click(QStringLiteral("tool_reject_cancel_a"));
    EXPECT_FALSE(card.isRejecting("a"));
    EXPECT_TRUE(decisions.empty());

    // A sync with the same calls keeps what was typed.
    card.setToolCalls({call("a", "metric_query"), call("b", "run_code")});
    click(QStringLiteral("tool_reject_a"));
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("tool_reject_instructions_a"))->text(), "  use X  ");
    // The field is open again, so this second Reject sends the decision for a, with "  use X  "
    // trimmed to "use X".
    click(QStringLiteral("tool_reject_a"));

    click(QStringLiteral("tool_reject_b"));
    // Blank instructions trim to nothing and are sent as nullopt, not as an empty string.
    part<QLineEdit>(QStringLiteral("tool_reject_instructions_b"))->setText("   ");
    click(QStringLiteral("tool_reject_b"));

    EXPECT_EQ(
        decisions,
        (std::vector<Decision>{{"a", false, QStringLiteral("use X")}, {"b", false, std::nullopt}}));
}

TEST_F(ToolCallApprovalWidgetTest, CardsStartCollapsedAndKeepTheirViewPerCall)
{
    const Json arguments = Json::parse(R"({"metrics":["training.distance"]})");
    card.setToolCalls({call("a", "metric_query", arguments),
                       call("b", "metric_query", arguments),
                       call("c", "run_code")});
    // A null name matches any object name, so this searches by type alone: no parameter view
    // exists while the cards are collapsed.
    EXPECT_EQ(part<ToolParameterVisualizerWidget>({}), nullptr);

    click(QStringLiteral("tool_call_header_a"));
    click(QStringLiteral("tool_call_header_b"));
    click(QStringLiteral("tool_call_header_c"));
    EXPECT_TRUE(card.isExpanded("a"));
    // No arguments: no parameter row once open.
    EXPECT_EQ(part(QStringLiteral("tool_raw_json_c")), nullptr);

    click(QStringLiteral("tool_raw_json_a"));
    // Call c is left out this time, yet a and b stay open and a keeps its raw view, because the
    // state is kept by call id and not by position.
    card.setToolCalls({call("a", "metric_query", arguments), call("b", "metric_query", arguments)});
    // findChildren bypasses part(), so the flush is done by hand; otherwise views of the old body
    // could be counted as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto views = card.findChildren<ToolParameterVisualizerWidget *>();
    ASSERT_EQ(views.size(), 2);
    EXPECT_FALSE(views[0]->showsSummary()) << "a shows its raw JSON";
    EXPECT_TRUE(views[1]->showsSummary()) << "b keeps the readable lines";

    click(QStringLiteral("tool_call_header_a"));
    EXPECT_FALSE(card.isExpanded("a"));
}

TEST(ToolCallApprovalTexts, CountSentenceAndToolNames)
{
    EXPECT_EQ(approvalCountSentence(3),
              "The following 3 tools require your approval before execution.");
    // Known names match in any case. A name without an entry of its own has its underscores turned
    // into spaces and is put in capitals, as tavrolo_query shows next to tavrolo_query_tool.
    const std::vector<std::pair<QString, QString>> names = {
        {"tavrolo_query_tool", "Tavrolo data query"},
        {"SQLITE_QUERY_TOOL", "Database query"},
        {"schedule_training_session_tool", "Schedule training session"},
        {"tavrolo_query", "TAVROLO QUERY"},
        // The tools that change stored data are named for what they change, by any name.
        {"schedule_training_session", "Schedule training session"},
        {"update_planned_session", "Change planned session"},
        {"untag", "Remove tag"},
        {"create_or_update_dashboard_widget", "Save dashboard widget"},
    };
    for (const auto &[name, shown] : names)
        EXPECT_EQ(toolDisplayName(name), shown) << name.toStdString();

    // The active language is shared by the whole process. The checks that follow use EXPECT, so a
    // failure still reaches the reset at the end and later tests do not run in Finnish.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    EXPECT_EQ(approvalCountSentence(2), "Seuraava 2 työkalu vaatii hyväksyntäsi ennen suoritusta.");
    EXPECT_EQ(toolDisplayName("sqlite_query_tool"), "Tietokantakysely");
    EXPECT_EQ(toolDisplayName("remove_tag"), "Poista tunniste");
    l10n::L10n::setActive(std::nullopt);
}

} // namespace
} // namespace tavrolo::agent_chat
