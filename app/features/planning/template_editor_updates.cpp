#include "features/planning/template_editor_updates.h"

namespace tavrolo::planning {

TemplateEditorUpdateController::TemplateEditorUpdateController(QObject *parent)
    : QObject(parent)
{}

TemplateEditorUpdateController::~TemplateEditorUpdateController() = default;

void TemplateEditorUpdateController::publish(const TrainingSessionTemplate &workoutTemplate)
{
    // Delivered on a later turn of the event loop: the assistant's tool answers first, and an
    // editor closed in between hears nothing.
    QMetaObject::invokeMethod(
        this,
        [this, workoutTemplate] { emit templatePublished(workoutTemplate); },
        Qt::QueuedConnection);
}

} // namespace tavrolo::planning
