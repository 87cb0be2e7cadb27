/*
 * Checks the tag field that opens, suggests tags while the user types and hands over a name. A
 * fake notifier with two tags supplies the suggestions, and the fixture collects the submitted
 * names. Several steps of the field run after a delay, so the tests let time pass with runFor and
 * check the state both before and after it. The field is already expanded when a test body starts.
 */
#include "screens/common_components/display_blocks/tag_input_field.h"

#include "features/tags/tags_notifier.h"
#include "runtime/service_registry.h"
#include "support/themed_test.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

// Answers from the catalogue below. The base class gets null for its three arguments, so a test
// may only rely on what is overridden here.
class FakeTags final : public tags::TagsNotifier
{
public:
    FakeTags()
        : TagsNotifier(nullptr, nullptr, nullptr)
    {}

    [[nodiscard]] std::vector<database::AbstractTag>
    getAbstractTagSuggestions(const QString &text) const override
    {
        std::vector<database::AbstractTag> out;
        // The match ignores case and may start anywhere, so "RU" and "club" both find "Run club".
        // An empty text is contained in any name and would return the whole catalogue.
        for (const database::AbstractTag &tag : catalogue)
            if (tags::abstractTagName(tag).contains(text, Qt::CaseInsensitive))
                out.push_back(tag);
        return out;
    }

    std::vector<database::AbstractTag> catalogue{{.id = "1",
                                                  .tagTypeCode = "race",
                                                  .customName = std::nullopt,
                                                  .integration = "",
                                                  .color = "#FF5722"},
                                                 {.id = "2",
                                                  .tagTypeCode = "x",
                                                  .customName = "Run club",
                                                  .integration = "",
                                                  .color = "#2196F3"}};
};

using tavrolo::testing::runFor;

class TagInputFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before the field is built and expanded, so the field can find the notifier
        // from the start.
        runtime::ServiceRegistry::instance().put<tags::TagsNotifier>(m_tags);
        m_window.resize(500, 200);
        m_input = new TagInputField(
            {.onSubmit = [this](const QString &name) { m_submitted.push_back(name); },
             .expandedWidth = 140},
            &m_window);
        m_window.show();
        m_input->expand();
    }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<tags::TagsNotifier>(); }

    std::shared_ptr<FakeTags> m_tags = std::make_shared<FakeTags>();
    QWidget m_window;
    // Built with m_window as its parent, which owns it; hence the plain pointer.
    TagInputField *m_input = nullptr;
    std::vector<QString> m_submitted;
};

TEST_F(TagInputFieldTest, BlanksStayInTheOpenFieldAndNamesAreTrimmed)
{
    m_input->field()->setText(QStringLiteral("   "));
    // A name of blanks counts as no name: nothing is submitted, and the field stays open with its
    // text untouched.
    m_input->submit();
    EXPECT_TRUE(m_submitted.empty());
    EXPECT_TRUE(m_input->isExpanded());
    EXPECT_EQ(m_input->field()->text(), QStringLiteral("   "));

    m_input->field()->setText(QStringLiteral(" x "));
    // Goes through the signal of the line edit rather than submit(), so the connection between the
    // two is covered as well.
    emit m_input->field()->returnPressed();
    EXPECT_EQ(m_submitted, std::vector<QString>{QStringLiteral("x")});
    EXPECT_FALSE(m_input->isExpanded());
    EXPECT_TRUE(m_input->field()->text().isEmpty());
}

TEST_F(TagInputFieldTest, TheListShowsOnlyForATextWithMatches)
{
    m_input->field()->setText(QStringLiteral("RU"));
    ASSERT_TRUE(m_input->suggestionsShown());
    // On screen, below the field, with the field still taking the typing.
    EXPECT_TRUE(m_input->suggestionList()->isVisible());
    EXPECT_GT(m_input->suggestionList()->mapToGlobal(QPoint(0, 0)).y(),
              m_input->field()->mapToGlobal(QPoint(0, 0)).y());
    m_input->field()->setText(QStringLiteral("zzz"));
    EXPECT_FALSE(m_input->suggestionsShown());
    m_input->field()->setText(QStringLiteral("r"));
    EXPECT_TRUE(m_input->suggestionsShown());
    // The fake would return both tags for an empty text, so it is the field that keeps the list
    // closed here.
    m_input->field()->setText(QString());
    EXPECT_FALSE(m_input->suggestionsShown());
}

TEST_F(TagInputFieldTest, APickedSuggestionIsSubmittedOnce50msLater)
{
    m_input->field()->setText(QStringLiteral("club"));
    ASSERT_TRUE(m_input->suggestionsShown());
    // Pressing a row takes the focus from the field; that must not collapse it first.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(m_input->field(), &out);
    m_input->selectSuggestion(QStringLiteral("Run club"));
    // Right after the pick the list is closed but nothing has been handed over yet; the submission
    // comes with the delay.
    EXPECT_TRUE(m_submitted.empty());
    EXPECT_FALSE(m_input->suggestionsShown());
    // Long enough for the 50 ms of the pick and the 100 ms of the focus loss. Comparing the whole
    // vector then shows that the name arrived once.
    runFor(200);
    EXPECT_EQ(m_submitted, std::vector<QString>{QStringLiteral("Run club")});
    EXPECT_FALSE(m_input->isExpanded());
}

TEST_F(TagInputFieldTest, LosingTheFocusWithoutAListCollapses100msLater)
{
    runFor(150); // the field takes the focus 100 ms after opening
    m_input->field()->setText(QStringLiteral("draft"));
    // Where the window system does not give the field the focus, clearFocus() would send no event,
    // so the event is sent directly instead.
    if (m_input->field()->hasFocus()) {
        m_input->field()->clearFocus();
    } else {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(m_input->field(), &out);
    }
    EXPECT_TRUE(m_input->isExpanded());
    runFor(150);
    EXPECT_FALSE(m_input->isExpanded());
    // Collapsing this way discards the draft; it is not a submission.
    EXPECT_TRUE(m_submitted.empty());
}

TEST(TagFieldWidthTest, TheFieldTakesOnlyTheRoomTheButtonsLeave)
{
    // The arguments are the wished width, the available width, if limited, and a flag that takes
    // more room. 150 - 58 = 92 without the flag and 150 - 82 = 68 with it. 500 - 58 is more than
    // the wish, so 140 stays, and 40 - 58 would be negative, so the result is 0.
    EXPECT_EQ(tagFieldWidth(140, std::nullopt, false), 140);
    EXPECT_EQ(tagFieldWidth(140, 500, false), 140);
    EXPECT_EQ(tagFieldWidth(140, 150, false), 92);
    EXPECT_EQ(tagFieldWidth(140, 150, true), 68);
    EXPECT_EQ(tagFieldWidth(140, 40, false), 0);
}

} // namespace
} // namespace tavrolo::display_blocks
