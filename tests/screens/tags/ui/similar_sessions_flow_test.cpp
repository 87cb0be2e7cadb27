/*
 * Exercises the content widget that copies tags onto similar sessions, by calling its methods and
 * reading its labels, the toast and the written rows. Each widget test opens the content with
 * chosen sessions, scores and preselected tags, adds offered tags, toggles sessions, and then
 * awaits the assignment. The catalogue in the database decides which tags are offered, so it has
 * to be in place before the content opens. One plain test at the end covers the wording of the
 * summary and toast texts.
 */
#include "screens/tags/ui/similar_sessions_flow.h"

#include "features/training/similar_sessions/similar_session_builders.h"
#include "tag_screens_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::tags_ui {
namespace {

using similar_sessions::testing::makeSession;
using testing::catalogueTag;
using testing::waitUntil;

class SimilarSessionsFlowTest : public testing::TagScreensTest
{
protected:
    void SetUp() override
    {
        TagScreensTest::SetUp();
        store(catalogueTag("a", "Easy"));
        // This tag comes from another integration, so that the rows can show whether the origin of
        // each tag is kept.
        store(catalogueTag("b", "Hills", "oura"));
        store(catalogueTag("c", "Race"));
    }

    SimilarSessionsContent *openContent(std::vector<TrainingSessionWithTags> sessions,
                                        SimilarityScores scores,
                                        std::vector<TagModel> initialTags)
    {
        // The content is a child of m_window, which deletes it in TearDown; tests hold a plain
        // pointer to it.
        auto *content = new SimilarSessionsContent(
            std::move(sessions), std::move(scores), std::move(initialTags), false, m_window.get());
        content->resize(550, 460);
        content->show();
        // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
        // function that returns a pointer. The tags load asynchronously, and offeredTags() is of
        // use to a test only after that.
        EXPECT_TRUE(waitUntil([content] { return content->tagsLoaded(); }));
        settleEvents();
        return content;
    }

    static std::vector<TrainingSessionWithTags> sessions(std::initializer_list<const char *> ids)
    {
        std::vector<TrainingSessionWithTags> found;
        std::int64_t start = 0;
        // The start grows by 86,400 before each use: the first session gets 86,400 and the second
        // 172,800, so no two in a list share a start.
        for (const char *id : ids)
            found.emplace_back(makeSession({.id = id, .start = start += 86'400}),
                               std::vector<TagModel>{});
        return found;
    }

    /// The tag the assign dialog wrote for the first session: it carries its comment.
    static TagModel writtenTag()
    {
        // The row id "row-a" differs from the catalogue id "a". The type code repeats the
        // catalogue id, as it does on tags the assign dialog writes, and no session is set.
        TagModel tag;
        tag.integration = QStringLiteral("tavrolo");
        tag.id = QStringLiteral("row-a");
        tag.tagTypeCode = QStringLiteral("a");
        tag.comment = QStringLiteral("windy");
        tag.abstractTagId = QStringLiteral("a");
        return tag;
    }

    QString text(QWidget *root, const QString &name)
    {
        // Searches below the given root and does not look at visibility. A missing label and an
        // empty one both read as an empty string, which the hint checks rely on.
        auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }

    QString toastText()
    {
        QString last;
        // Toasts of earlier attempts may still be there, so the last label found wins. Without any
        // toast the text is empty.
        for (QLabel *label : m_window->findChildren<QLabel *>(QStringLiteral("toast-message")))
            last = label->text();
        return last;
    }
};

TEST_F(SimilarSessionsFlowTest, ScoresReadAsRoundedPercentagesInTheirBandsColour)
{
    struct Case
    {
        const char *id;
        double score;
        const char *text;
        QColor color;
    };

    // The scores sit close to the edges: 0.795 rounds up to 80%, 0.6 still takes the middle
    // colour, and 0.594 rounds down to 59% and takes the theme's primary colour.
    const Case cases[] = {
        {"s1", 0.795, "80%", QColor(0xFF4CAF50)},
        {"s2", 0.6, "60%", QColor(0xFFFF9800)},
        {"s3", 0.594, "59%", m_theme->current().app.scheme.primary},
    };
    SimilarityScores scores;
    for (const Case &c : cases)
        scores.emplace_back(QString::fromLatin1(c.id), c.score);
    SimilarSessionsContent *content =
        openContent(sessions({"s1", "s2", "s3"}), std::move(scores), {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QWidget *card =
            content->findChild<QWidget *>(QStringLiteral("similarSession-") + QLatin1String(c.id));
        ASSERT_NE(card, nullptr);
        auto *badge = card->findChild<QLabel *>(QStringLiteral("similarityBadge"));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->text(), QString::fromLatin1(c.text));
        // The style sheet spells the colour in decimal channels; 0xFF4CAF50 is looked for as
        // "color: rgba(76, 175, 80, 1)".
        EXPECT_TRUE(badge->styleSheet().contains(QStringLiteral("color: rgba(%1, %2, %3, 1)")
                                                     .arg(c.color.red())
                                                     .arg(c.color.green())
                                                     .arg(c.color.blue())))
            << badge->styleSheet().toStdString();
        EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("similarSessionMap")), nullptr);
    }
}

TEST_F(SimilarSessionsFlowTest, TwoSessionsAndThreeTagsWriteSixRowsKeepingThePreselectedComment)
{
    SimilarSessionsContent *content =
        openContent(sessions({"s1", "s2"}), {{"s1", 0.9}, {"s2", 0.7}}, {writtenTag()});
    // The preselected "a" is already in the selection, so adding the offered tags brings it to
    // three, as the summary below confirms.
    ASSERT_EQ(content->selectedTags().size(), 1U);
    for (const auto &tag : content->offeredTags())
        content->addTag(tag);
    EXPECT_EQ(text(content, QStringLiteral("similarSessionsSummary")),
              QStringLiteral("Assign 3 tags to 0 sessions"));
    // Tags alone are not enough to confirm; at least one session has to be toggled on as well.
    EXPECT_FALSE(content->canAssign());
    content->toggleSession(QStringLiteral("s2"));
    content->toggleSession(QStringLiteral("s1"));
    EXPECT_EQ(text(content, QStringLiteral("similarSessionsSummary")),
              QStringLiteral("Assign 3 tags to 2 sessions"));

    awaitTask(content->assignTagsToSelectedSessions());
    const auto rows = assignments();
    // Three tags on two sessions make six rows.
    ASSERT_EQ(rows.size(), 6U);
    for (const database::Tag &row : rows) {
        SCOPED_TRACE(row.abstractTagId.toStdString());
        EXPECT_TRUE(row.sessionId == QStringLiteral("s1") || row.sessionId == QStringLiteral("s2"));
        // The comment comes from the preselected tag, so it goes to both rows of "a", while tags
        // added from the catalogue have none.
        EXPECT_EQ(row.comment,
                  row.abstractTagId == QStringLiteral("a") ? std::optional<QString>("windy")
                                                           : std::nullopt);
        EXPECT_EQ(row.integration,
                  row.abstractTagId == QStringLiteral("b") ? QStringLiteral("oura")
                                                           : QStringLiteral("tavrolo"));
        // The day field is the local midnight before the start time, unlike a tag assigned to a
        // bare date, whose day fields keep the time.
        EXPECT_TRUE(row.startDay.isAtSameMomentAs(row.startTime.toLocal().startOfDay()));
    }
    EXPECT_EQ(toastText(), QStringLiteral("6 tags assigned to selected sessions."));
}

// The second tag's write fails on the first session; confirming again writes the rest only.
TEST_F(SimilarSessionsFlowTest, ConfirmingAgainAfterAFailureWritesOnlyTheMissingPairs)
{
    SimilarSessionsContent *content = openContent(sessions({"s1", "s2"}), {}, {});
    for (const auto &tag : content->offeredTags())
        content->addTag(tag);
    content->toggleSession(QStringLiteral("s1"));
    content->toggleSession(QStringLiteral("s2"));
    // The content is already open and its tags are chosen; the trigger affects just the inserts
    // that follow.
    refuseAssignmentsOf(QStringLiteral("b"));
    awaitTask(content->assignTagsToSelectedSessions());
    // The pair of "a" and the first session is written, then "b" is refused and the run stops,
    // leaving five of the six pairs open.
    EXPECT_EQ(assignments().size(), 1U);
    EXPECT_TRUE(toastText().startsWith(QStringLiteral("Failed to assign tags: ")))
        << toastText().toStdString();

    sql(QStringLiteral("DROP TRIGGER refuse_tag"));
    awaitTask(content->assignTagsToSelectedSessions());
    // One row from before plus the five missing ones make six; writing the first pair again would
    // give seven. The toast counts the whole selection, not the five rows just written.
    EXPECT_EQ(assignments().size(), 6U);
    EXPECT_EQ(toastText(), QStringLiteral("6 tags assigned to selected sessions."));
}

TEST_F(SimilarSessionsFlowTest, TheSelectorsHintAndTheEmptyList)
{
    SimilarSessionsContent *none = openContent({}, {}, {});
    EXPECT_TRUE(showsText(QStringLiteral("No similar sessions found")));
    EXPECT_NE(none->findChild<QWidget *>(QStringLiteral("similarSessionsSelectTags")), nullptr);
    // No hint is shown while there are still tags to offer.
    EXPECT_EQ(text(none, QStringLiteral("similarSessionsHint")), QString());
    for (const auto &tag : none->offeredTags())
        none->addTag(tag);
    EXPECT_TRUE(none->offeredTags().empty());
    EXPECT_EQ(text(none, QStringLiteral("similarSessionsHint")),
              QStringLiteral("All available tags are already selected."));

    // With the catalogue emptied, a newly opened content has nothing to offer for a different
    // reason than before, and its hint says so.
    sql(QStringLiteral("DELETE FROM abstract_tags"));
    SimilarSessionsContent *empty = openContent(sessions({"s1"}), {}, {writtenTag()});
    EXPECT_EQ(text(empty, QStringLiteral("similarSessionsHint")),
              QStringLiteral("No tags available. Create a tag first."));
    // The preselected tag still counts, though its catalogue entry has been deleted.
    EXPECT_EQ(text(empty, QStringLiteral("similarSessionsSummary")),
              QStringLiteral("Assign 1 tag to 0 sessions"));
}

TEST(SimilarSessionsTextsTest, SummaryAndCountUseTheSingularOnlyForOne)
{
    EXPECT_EQ(similarSessionsAssignSummary(1, 1), QStringLiteral("Assign 1 tag to 1 session"));
    // Zero takes the plural, like two.
    EXPECT_EQ(similarSessionsAssignSummary(2, 0), QStringLiteral("Assign 2 tags to 0 sessions"));
    EXPECT_EQ(assignedTagsMessage(1), QStringLiteral("1 tag assigned to selected sessions."));
    EXPECT_EQ(assignedTagsMessage(6), QStringLiteral("6 tags assigned to selected sessions."));
}

} // namespace
} // namespace tavrolo::tags_ui
