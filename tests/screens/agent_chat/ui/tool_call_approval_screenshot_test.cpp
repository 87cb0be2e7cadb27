/*
 * Renders the approval card with two pending calls, one open and one collapsed, and saves a
 * picture for each window size. The fixture's shootColumnInBothThemes does the drawing and calls
 * back to fill the column. The test itself checks that the picture file exists, not what it looks
 * like.
 */
#include "screens/agent_chat/ui/tool_call_approval_widget.h"
#include "support/column_shot_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using ToolCallApprovalScreenshotTest = tavrolo::testing::ColumnShotTest;

// The JSON must be well formed, because parse throws otherwise. ordered_json keeps the keys in the
// order written, so the arguments keep a stable order.
PendingToolCall pendingCall(const char *id, const char *toolName, const char *arguments)
{
    PendingToolCall made;
    made.id = QString::fromLatin1(id);
    made.toolName = QString::fromLatin1(toolName);
    made.arguments = nlohmann::ordered_json::parse(arguments);
    return made;
}

TEST_F(ToolCallApprovalScreenshotTest, TwoCallsOneOpenAtTwoWindowSizesInBothThemes)
{
    for (const QSize size : {QSize(1280, 800), QSize(500, 900)}) {
        // The size is part of the file name, so the two runs do not overwrite each other.
        const QString name =
            QStringLiteral("tool_approval_card_%1x%2.png").arg(size.width()).arg(size.height());
        const QString path = shootColumnInBothThemes(name, size, [](QVBoxLayout &column) {
            // The callbacks are left empty because nothing is clicked here.
            auto *card = new ToolCallApprovalWidget({});
            PendingToolCall query =
                pendingCall("q1",
                            "metric_query",
                            R"({"metrics":["training.distance","training.speed_avg"],
                    "dateRange":{"start":"2024-01-01","end":"2024-01-31"},
                    "filters":[{"metric":"training.speed_avg","comparison":">=","values":[10]}],
                    "rollupTimeframe":"week","limit":50,"performDateCombining":true})");
            query.description = QStringLiteral("Weekly distance of January");
            card->setToolCalls(
                {query, pendingCall("s1", "sqlite_query_tool", R"({"sql":"SELECT 1"})")});
            card->toggleExpanded(QStringLiteral("q1"));
            // Expanding may leave replaced widgets waiting for deletion; they are removed before
            // the card joins the column and is drawn.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            column.addWidget(card);
        });
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

} // namespace
} // namespace tavrolo::agent_chat
