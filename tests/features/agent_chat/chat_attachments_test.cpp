#include "features/agent_chat/chat_attachments.h"

#include "runtime/service_registry.h"
#include "support/theme_date_pattern.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;

class ChatAttachmentsTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }
};

TEST_F(ChatAttachmentsTest, PreviewsNameTheKindAndTheDate)
{
    const DateTime march5 = DateTime::local(2025, 3, 5, 23, 30);
    EXPECT_EQ(
        previewText(TrainingSessionAttachment{.sportType = std::nullopt, .startTime = march5}),
        QStringLiteral("Training on 2025-03-05"));
    EXPECT_EQ(previewText(TrainingSessionAttachment{.sportType = "Running", .startTime = march5}),
              QStringLiteral("Running on 2025-03-05"));
    EXPECT_EQ(previewText(SleepDataAttachment{march5}), QStringLiteral("Sleep on 2025-03-05"));
    EXPECT_EQ(previewText(DailyActivityAttachment{march5}),
              QStringLiteral("Daily activity on 2025-03-05"));
    EXPECT_EQ(
        previewText(PlannedTrainingSessionAttachment{"Tempo run", DateTime::local(2025, 4, 7)}),
        QStringLiteral("Tempo run on 2025-04-07"));

    tavrolo::testing::useThemeDatePattern(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(
        previewText(TrainingSessionAttachment{.sportType = std::nullopt, .startTime = march5}),
        QStringLiteral("Training on 05.03.2025"));
}

} // namespace
} // namespace tavrolo::agent_chat
