/*
 * Renders planning windows in the light and the dark theme and saves each pair as one side-by-side
 * picture. A test seeds templates through the fixture, starts the planning or calendar state and
 * gives shootBoth a callback that builds the widget inside the window to be shot. A second,
 * optional callback then drives what the first one opened. The tests check that a picture was
 * written, while its content is left to the eye.
 */
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/data/template_tag_functions.h"
#include "planning_screens_fixture.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/multi_level_calendar_widget.h"
#include "screens/planning/ui/training_block_dialog.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QFileInfo>
#include <QLineEdit>

namespace tavrolo::planning {
namespace {

using common::DateTime;

class PlanningCalendarScreenshotTest : public testing::PlanningScreensFixture
{
protected:
    // The ASSERT ends this helper, not the test that called it, so a test with several shots goes
    // on after a failed save.
    void shootBoth(const QString &name,
                   QSize size,
                   const std::function<void(QWidget &)> &open,
                   const std::function<void(QWidget &)> &then = {})
    {
        const auto [light, dark] =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, size, open, then);
        const QString path = tavrolo::testing::saveSideBySide(light, dark, name);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
};

TEST_F(PlanningCalendarScreenshotTest, TheTemplateEditorWithPhasesAndItsPreview)
{
    TrainingSessionTemplate edited =
        testing::workoutTemplate(QStringLiteral("t-tempo"), QStringLiteral("Tempo run"));
    PlanningState &planning = startState();
    shootBoth(QStringLiteral("planning_template_editor.png"),
              {1280, 900},
              [&planning, edited](QWidget &window) {
                  // The window is the editor's parent and deletes it, so the raw pointer needs no
                  // clean-up here.
                  auto *editor =
                      new planning_ui::ComplexTemplateEditor(planning, {.edited = edited}, &window);
                  editor->addPhase();
                  editor->addPhase();
                  editor->resize(window.size());
                  editor->show();
              });
}

/// A chat whose view is an empty conversation.
class EmptyChat final : public agent_chat::EmbeddedAgentChat
{
public:
    // With a builder in the options its widget becomes the view. Without one a blank child of the
    // parent does, so the parent owns it and m_view is a plain pointer that this class does not
    // delete.
    EmptyChat(const agent_chat::EmbeddedAgentChatOptions &options, QWidget *parent)
        : m_view(options.emptyConversation ? options.emptyConversation(parent)
                                           : new QWidget(parent))
    {}

    QWidget *widget() override { return m_view; }

    void setAttachments(std::vector<agent_chat::WidgetAttachment>) override {}

    void setToolOverrides(agent_chat::ToolOverrides) override {}

    void startNewConversation() override {}

private:
    QWidget *m_view;
};

TEST_F(PlanningCalendarScreenshotTest, TheTemplateEditorWithTagsTheExportPathAndTheAssistant)
{
    TrainingSessionTemplate edited =
        testing::workoutTemplate(QStringLiteral("t-hills"), QStringLiteral("Hill repeats"));
    storeTemplate(edited);
    // Each tag is awaited before the next one starts, so both are stored by the time an editor
    // opens on the database.
    for (const char *name : {"Hills", "Strength endurance"})
        (void)tavrolo::testing::awaitTask(createAndAddTemplateTag(
            m_database, edited.id, QString::fromLatin1(name), QStringLiteral("0xFF10B981")));
    PlanningSettings exporting;
    exporting.garminExportEnabled = true;
    PlanningState &planning = startState(exporting);
    const auto chats =
        std::make_shared<agent_chat::EmbeddedAgentChatFactory>(agent_chat::EmbeddedAgentChatFactory{
            [](agent_chat::EmbeddedAgentChatOptions options, QWidget *parent) {
                return std::make_unique<EmptyChat>(options, parent);
            }});
    const auto database = m_database;
    // One setup gives two pictures: false writes the tags picture with the assistant collapsed,
    // true the assistant picture with it expanded.
    for (const bool assistant : {false, true}) {
        shootBoth(
            assistant ? QStringLiteral("planning_template_editor_assistant.png")
                      : QStringLiteral("planning_template_editor_tags.png"),
            {1280, 900},
            [&planning, edited, chats, database, assistant](QWidget &window) {
                auto *editor = new planning_ui::ComplexTemplateEditor(
                    planning, {.edited = edited, .database = database, .chats = chats}, &window);
                editor->addPhase();
                editor->resize(window.size());
                editor->show();
                editor->setAssistantExpanded(assistant);
            });
    }
}

TEST_F(PlanningCalendarScreenshotTest, TheBlockDialogWithItsPreviewAndThePalette)
{
    storeTemplate(
        testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Threshold run")));
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-bike"), QStringLiteral("Endurance ride"), WorkoutType::bike));
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-swim"), QStringLiteral("Drills"), WorkoutType::swim));
    CalendarState &calendar = startCalendar(DateTime::local(2026, 3, 4));
    // The callbacks of both shots use this plain pointer; m_state in the fixture keeps the object
    // alive meanwhile.
    PlanningState *planning = m_state.get();

    shootBoth(
        QStringLiteral("planning_training_block_dialog.png"),
        {900, 1000},
        [planning](QWidget &window) {
            // The task ends when the dialog closes, and the picture needs it open, so it is
            // started without being awaited.
            runtime::fireAndForget(
                showTrainingBlockDialog(&window, DateTime::local(2026, 3, 4), planning),
                QStringLiteral("shot"));
        },
        [](QWidget &window) {
            // The opener hands back a task and no widget, so the dialog is looked up in the
            // window.
            auto *dialog = window.findChild<TrainingBlockDialog *>();
            ASSERT_NE(dialog, nullptr);
            for (const char *id : {"t-run", "t-bike", "t-swim"})
                dialog->toggleTemplate(QString::fromLatin1(id));
            // Every third day rests.
            auto *rest =
                window.findChild<kit::TavroloDenseTextField *>(QStringLiteral("block-rest-every"));
            ASSERT_NE(rest, nullptr);
            auto *line = qobject_cast<QLineEdit *>(rest->editor());
            // The selection makes the insert replace the old text; without it the 3 would be added
            // to whatever the field already holds.
            line->selectAll();
            line->insert(QStringLiteral("3"));
        });

    shootBoth(QStringLiteral("planning_command_palette.png"), {1100, 640}, [&](QWidget &window) {
        auto *widget = new MultiLevelCalendarWidget(&calendar, planning, {}, &window);
        widget->resize(window.size());
        widget->show();
        // The selection has to exist before the palette opens over it. The id belongs to no
        // session, as this test stores templates alone.
        calendar.selectPlannedSessions({QStringLiteral("any")});
        widget->openCommandPalette();
    });
    // The selection lives in the calendar state and not in the widget, so it outlasts the shot
    // until it is cleared.
    calendar.clearPlannedSessionSelection();
}

} // namespace
} // namespace tavrolo::planning
