/*
 * Renders the tag dialogs in two themes and saves the shots side by side as PNG files. The fixture
 * first stores four tags and waits until the notifier lists them. The test then opens the assign
 * dialog and ticks three rows, and afterwards shows the similar sessions content in its own frame,
 * adds tags and toggles one hit. What the test asserts is that a file path comes back for both
 * pictures; how they look is not compared here.
 */
#include "features/training/similar_sessions/similar_session_builders.h"
#include "runtime/tasks.h"
#include "screens/tags/ui/assign_tag_dialog.h"
#include "screens/tags/ui/similar_sessions_flow.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tag_screens_fixture.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::tags_ui {
namespace {

using similar_sessions::testing::makeSession;
using testing::catalogueTag;
using testing::waitUntil;

class TagScreensScreenshotTest : public testing::TagScreensTest
{
protected:
    void SetUp() override
    {
        TagScreensTest::SetUp();
        store(catalogueTag("a", "Easy", "tavrolo", "#ff4caf50"));
        store(catalogueTag("b", "Hills", "oura", "#ffff9800"));
        store(catalogueTag("c", "Race", "tavrolo", "#ffe91e63"));
        store(catalogueTag("d", "Commute", "tavrolo", "#ff2196f3"));
        // The dialogs read their tags from the notifier, so a shot taken before all four have
        // arrived could lack rows.
        ASSERT_TRUE(waitUntil([this] { return m_notifier->abstractTags().size() == 4; }));
    }

    static void tickRow(QWidget &window, const char *id)
    {
        // Rows are looked up under the window's overlay host by object name, so id "a" needs a
        // widget named assignTagRow-a.
        auto *row = kit::OverlayHost::of(&window)->findChild<QWidget *>(
            QStringLiteral("assignTagRow-") + QLatin1String(id));
        ASSERT_NE(row, nullptr) << id;
        // The click lands 4 px inside the right edge at mid height, then the event loop runs
        // briefly so that the tick is handled before the next row or the shot.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        runFor(30);
    }
};

TEST_F(TagScreensScreenshotTest, TheAssignDialogWithThreeTagsAndTheSimilarSessionsWithThreeHits)
{
    const auto assign = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(900, 760),
        [](QWidget &window) {
            runtime::fireAndForget(
                showAssignTagDialog(&window, common::DateTime::local(2024, 5, 3, 7, 45)),
                QStringLiteral("shot"));
        },
        [](QWidget &window) {
            for (const char *id : {"a", "b", "c"})
                tickRow(window, id);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     assign.first, assign.second, QStringLiteral("tags_assign_dialog.png"))
                     .isEmpty());

    const auto similar =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 700), [](QWidget &window) {
            std::vector<TrainingSessionWithTags> hits;
            const char *ids[] = {"s1", "s2", "s3"};
            // The hits start one day apart, at 86400, 172800 and 259200, with heart rates 142, 143
            // and 0, so the third card shows a session without a heart rate.
            for (int i = 0; i < 3; ++i)
                hits.emplace_back(makeSession({.id = ids[i],
                                               .start = 86'400 * (i + 1),
                                               .hrAverage = i == 2 ? 0 : 142 + i}),
                                  std::vector<TagModel>{});
            auto *content = new SimilarSessionsContent(
                std::move(hits), {{"s1", 0.795}, {"s2", 0.6}, {"s3", 0.594}}, {}, false);
            QWidget *frame = makeSimilarSessionsDialogFrame(content);
            // The coroutine lambda takes the window and the frame as parameters, not captures:
            // parameters live on in the coroutine frame, while the temporary lambda is gone after
            // the first suspension.
            runtime::fireAndForget(
                [](QWidget *at, QWidget *child) -> QCoro::Task<void> {
                    kit::TavroloDialogOptions<bool> none;
                    auto shown = kit::TavroloDialog::show<bool>(at, child, std::move(none));
                    co_await std::move(shown);
                }(&window, frame),
                QStringLiteral("shot"));
            // The content is the timer's context object, so the callback is dropped if the content
            // is destroyed within the 100 ms. Tag "d" is left out and stays on offer.
            QTimer::singleShot(100, content, [content] {
                for (const auto &tag : content->offeredTags())
                    if (tag.id != QStringLiteral("d"))
                        content->addTag(tag);
                content->toggleSession(QStringLiteral("s1"));
            });
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     similar.first, similar.second, QStringLiteral("tags_similar_sessions.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::tags_ui
