/*
 * Shoots a session's card above its metadata header in both themes, once with a linked plan and
 * once with the line about missing samples added. The fixture fills a registry with fake
 * repositories whose entries refer to one another by id, and the header finds its linked plan
 * through that registry. The plan arrives after the header is built, so the helper waits for it
 * before it grabs the page.
 */
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/model/training_session.h"
#include "planning_fakes.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/linked_planned_session_controller.h"
#include "screens/training/details_view/linked_planned_session_widget.h"
#include "screens/training/details_view/session_metadata_header.h"
#include "screens/training/details_view/training_session_card.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;

// The id is the one that the link in `SetUp` and the list of missing samples refer to. The notes
// hold a line break and a longer second line, so the shot shows how the header lays out text of
// several lines.
training::TrainingSession sessionWithNotes()
{
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("t1");
    fields.type = QStringLiteral("RUNNING");
    fields.startTime = common::DateTime::local(2025, 3, 5, 7, 30);
    fields.duration = 3723s;
    fields.hrAverage = 142;
    fields.totalDistance = 10234.5;
    fields.notes = QStringLiteral("Felt strong on the second rep.\nWindy along the shore, "
                                  "easy jog home.");
    return training::TrainingSession(fields);
}

class SessionCardsScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    void SetUp() override
    {
        gallery::ThemedGalleryTest::SetUp();
        const auto links = std::make_shared<testing::FakeLinks>();
        // The ids form a chain: the link joins session `t1` to plan `p1`, the plan names template
        // `tpl1`, and the template holds the title. If one id is changed alone, the chain breaks
        // and the wait for the linked block's content runs out.
        links->links = {{QStringLiteral("l1"),
                         QStringLiteral("p1"),
                         QStringLiteral("t1"),
                         planning::SessionLinkType::Automatic}};
        const auto plans = std::make_shared<testing::FakePlans>();
        plans->plans = {{QStringLiteral("p1"),
                         QStringLiteral("tpl1"),
                         common::DateTime::local(2025, 3, 5, 7, 0)}};
        const auto templates = std::make_shared<testing::FakeTemplates>();
        templates->templates = {{.id = QStringLiteral("tpl1"),
                                 .title = QStringLiteral("Tempo 3 x 10 min at threshold"),
                                 .workoutType = planning::WorkoutType::run}};
        // The fakes are registered under their abstract types, since those are the types a lookup
        // would ask for.
        registry.put<planning::AbstractSessionLinkRepository>(links);
        registry.put<planning::AbstractPlannedTrainingSessionRepository>(plans);
        registry.put<planning::AbstractTrainingSessionTemplateRepository>(templates);
    }

    /// The session's card above its header on a page of the height, shot once the linked plan
    /// shows, after `check` has looked at the header.
    QString shootCardAndHeader(const QString &name,
                               int height,
                               const std::function<void(SessionMetadataHeader &)> &check = {})
    {
        // An assertion that fails in here ends this lambda and not the test, and leaves `shot`
        // unassigned. The callers therefore check the returned path as well.
        return shootInBothThemes(name, [&](QImage &shot) {
            QWidget page;
            paintInTheme(page);
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 16, 16, 16);
            const training::TrainingSession session = sessionWithNotes();
            column->addWidget(new TrainingSessionCard(session));
            auto *header = new SessionMetadataHeader(session, registry);
            column->addWidget(header);
            column->addStretch(1);
            page.resize(560, height);
            page.show();
            auto *block = header->findChild<LinkedPlannedSessionWidget *>();
            ASSERT_NE(block, nullptr);
            // Without this wait the page could be grabbed while the linked block is still empty.
            ASSERT_TRUE(QTest::qWaitFor([block] { return block->controller().hasContent(); }));
            if (check) {
                check(*header);
                // A fatal assertion inside `check` returns from `check` alone, so the failure has
                // to be asked for here to keep the shot from being taken anyway.
                if (HasFatalFailure())
                    return;
            }
            tavrolo::testing::settleEvents();
            shot = page.grab().toImage();
        });
    }

    // Shared by the fixture and its tests: a test can add services before it calls
    // `shootCardAndHeader`, which builds the header from what is registered by then.
    runtime::ServiceRegistry registry;
};

TEST_F(SessionCardsScreenshotTest, CardHeaderAndLinkedBlockInLightAndDark)
{
    EXPECT_FALSE(shootCardAndHeader(QStringLiteral("session_cards.png"), 420).isEmpty());
}

TEST_F(SessionCardsScreenshotTest, TheLineOfASessionWhoseSamplesAreMissingInLightAndDark)
{
    // Has to come before the shot, as the header is built inside it. The list names `t1`, the
    // session on the page.
    registry.put<training::SessionsMissingSamples>(
        std::make_shared<training::SessionsMissingSamples>(
            std::vector<QString>{QStringLiteral("t1")}));
    // The page is 40 pixels taller than in the other test, which leaves room for the extra line.
    const QString path = shootCardAndHeader(
        QStringLiteral("session_samples_missing.png"), 460, [](SessionMetadataHeader &header) {
            ASSERT_NE(header.findChild<QWidget *>(QStringLiteral("session-samples-missing")),
                      nullptr);
        });
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::training_details_view
