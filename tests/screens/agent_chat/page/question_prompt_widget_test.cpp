/*
 * Exercises a tappable question prompt built directly from its data and a callback. A tap must run
 * that callback and markup in the text must stay literal, a registered setting can switch the
 * prompt off so that it gives up its room, and the window's width picks font size and padding
 * unless a style brings its own padding. The setting travels through the process-wide service
 * registry, which is why the fixture cleans that registry after each test.
 */
#include "screens/agent_chat/page/question_prompt_widget.h"

#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"
#include "support/themed_test.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

class QuestionPromptWidgetTest : public tavrolo::testing::ThemedTest
{
protected:
    void TearDown() override
    {
        // The registry outlives the fixture, so a setting left behind would switch the prompt off
        // in later tests. This also runs after tests that registered nothing.
        runtime::ServiceRegistry::instance().remove<settings::SettingsNotifier>();
        ThemedTest::TearDown();
    }

    static void registerSettings(bool aiFeaturesEnabled)
    {
        runtime::ServiceRegistry::instance().put(std::make_shared<settings::SettingsNotifier>(
            settings::SettingsModel::fromMap({{"aiFeaturesEnabled", aiFeaturesEnabled}}), nullptr));
    }
};

TEST_F(QuestionPromptWidgetTest, ATapRunsItsActionAndTheTextStaysPlain)
{
    int taps = 0;
    QuestionPromptWidget prompt({.text = QStringLiteral("<b>Why</b> so tired?"),
                                 .prompt = std::nullopt,
                                 .style = std::nullopt},
                                [&taps] { ++taps; });
    prompt.resize(400, 40);
    prompt.show();
    QTest::mouseClick(&prompt, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    const auto *label = prompt.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    // Plain text format keeps QLabel from guessing rich text, so the tags stay visible characters.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Why</b> so tired?"));
}

TEST_F(QuestionPromptWidgetTest, WithTheAiFeaturesOffItTakesNoSpace)
{
    registerSettings(false);
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    auto *prompt = new QuestionPromptWidget(
        {.text = QStringLiteral("Next?"), .prompt = std::nullopt, .style = std::nullopt}, {});
    layout->addWidget(prompt);
    column.show();
    // The column is already shown here, so the prompt is invisible by its own doing and not
    // because its parent is hidden.
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(prompt->maximumSize(), QSize(0, 0));
}

TEST_F(QuestionPromptWidgetTest, NarrowWindowsGetTheLargerSizesAndAStylesPaddingWins)
{
    struct Case
    {
        int windowWidth;
        std::optional<QuestionPromptStyle> style;
        int textPixels;
        QMargins padding;
    };

    // The first two rows pin the boundary: 599 gives 14 pixel text with 12 above and below, while
    // 600 already gives 12 and 8. The last two show that a style without padding keeps the width's
    // default, and one with padding replaces it whole.
    const std::vector<Case> cases{
        {599, std::nullopt, 14, QMargins(4, 12, 4, 12)},
        {600, std::nullopt, 12, QMargins(4, 8, 4, 8)},
        {600,
         QuestionPromptStyle{.backgroundColor = 0xFF00FF00U,
                             .textColor = std::nullopt,
                             .borderRadius = std::nullopt,
                             .padding = std::nullopt},
         12,
         QMargins(4, 8, 4, 8)},
        {600,
         QuestionPromptStyle{.backgroundColor = std::nullopt,
                             .textColor = std::nullopt,
                             .borderRadius = std::nullopt,
                             .padding = QuestionPromptPadding{1, 2, 3, 4}},
         12,
         QMargins(1, 2, 3, 4)},
    };
    for (const auto &[width, style, pixels, padding] : cases) {
        // A new window per row, owning its prompt, keeps one width's layout from leaking into the
        // next.
        QWidget window;
        window.resize(width, 200);
        auto *prompt = new QuestionPromptWidget(
            {.text = QStringLiteral("Next?"), .prompt = std::nullopt, .style = style}, {}, &window);
        window.show();
        prompt->resize(300, 40);
        EXPECT_EQ(prompt->findChild<QLabel *>()->font().pixelSize(), pixels) << width;
        EXPECT_EQ(prompt->layout()->contentsMargins(), padding) << width;
    }
}

} // namespace
} // namespace tavrolo::agent_chat
