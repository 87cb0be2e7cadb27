#include "screens/agent_chat/page/ai_analysis_panel.h"

#include "runtime/service_registry.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

// The screens build the panel into their content before that content stands in a window: the
// chat area reads the height of the window the panel shows in, and follows it.
TEST(AiAnalysisPanelTest, TheChatAreaFollowsTheHeightOfTheWindowItShowsIn)
{
    runtime::ServiceRegistry registry;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *panel = new AiAnalysisPanel({.chatKey = QStringLiteral("sleep_analysis_n1"),
                                       .prompt = QStringLiteral("Analyze"),
                                       .skillName = QStringLiteral("sleep-analysis"),
                                       .attachments = {},
                                       .inputHint = {},
                                       .onClose = {},
                                       .panelKey = {},
                                       .closeButtonKey = {}},
                                      registry,
                                      content);
    column->addWidget(panel);

    // As on the pages: the content scrolls inside the window.
    QWidget window;
    auto *page = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    page->addWidget(scroll);
    for (const auto &[windowHeight, chatHeight] :
         {std::pair{800, 480}, std::pair{1000, 560}, std::pair{400, 320}}) {
        window.resize(1200, windowHeight);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(panel->chatArea()->height(), chatHeight) << windowHeight;
    }
}

} // namespace
} // namespace tavrolo::agent_chat
