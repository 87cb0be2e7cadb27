/*
 * Checks the drag payloads of the planning page: a workout template and a planned session are each
 * written into a QMimeData and read back. Each reader takes its own kind and answers with an empty
 * optional for the other kind, foreign text, null or broken data.
 */
#include "screens/planning/ui/planning_drag_data.h"

#include "features/planning/training_session_template.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

TEST(PlanningDragDataTest, EachPayloadReadsBackOnlyAsItsOwnKind)
{
    TrainingSessionTemplate workout;
    workout.id = QStringLiteral("template-1");
    // The payload comes back as a raw pointer that nobody else holds here, so the test takes
    // ownership.
    const std::unique_ptr<QMimeData> templateData(templateDragData(workout));
    EXPECT_EQ(draggedTemplateId(templateData.get()), QStringLiteral("template-1"));
    EXPECT_FALSE(draggedPlannedSession(templateData.get()));

    const DraggedPlannedSession moved{QStringLiteral("planned-1"),
                                      QStringLiteral("template-1"),
                                      common::DateTime::local(2026, 12, 21, 7, 40)};
    const std::unique_ptr<QMimeData> sessionData(plannedSessionDragData(moved));
    const auto read = draggedPlannedSession(sessionData.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, moved.id);
    EXPECT_EQ(read->templateId, moved.templateId);
    EXPECT_EQ(read->scheduledDate, moved.scheduledDate);
    EXPECT_FALSE(draggedTemplateId(sessionData.get()));
}

TEST(PlanningDragDataTest, ForeignOrBrokenPayloadsAreRefused)
{
    EXPECT_FALSE(draggedTemplateId(nullptr));
    EXPECT_FALSE(draggedPlannedSession(nullptr));
    QMimeData text;
    text.setText(QStringLiteral("template-1"));
    EXPECT_FALSE(draggedTemplateId(&text));
    EXPECT_FALSE(draggedPlannedSession(&text));
    QMimeData broken;
    // The format is right, but the JSON lacks the template id and the date, so an id alone is not
    // enough.
    broken.setData(QStringLiteral("application/x-tavrolo-planned-session"), "{\"id\":\"x\"}");
    EXPECT_FALSE(draggedPlannedSession(&broken));
    QMimeData empty;
    // An empty payload must read as no template, not as a template with an empty id.
    empty.setData(QStringLiteral("application/x-tavrolo-workout-template"), QByteArray());
    EXPECT_FALSE(draggedTemplateId(&empty));
}

} // namespace
} // namespace tavrolo::planning
