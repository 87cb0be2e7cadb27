#include "features/planning/template_editor_updates.h"

namespace tavrolo::planning {

TemplateEditorUpdateController::TemplateEditorUpdateController(QObject *parent)
    : QObject(parent)
{}

TemplateEditorUpdateController::~TemplateEditorUpdateController() = default;

void TemplateEditorUpdateController::publish(const TrainingSessionTemplate &workoutTemplate)
{
    emit templatePublished(workoutTemplate);
}

} // namespace tavrolo::planning
