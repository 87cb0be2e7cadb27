#pragma once

#include "features/planning/training_session_template.h"

#include <QObject>

namespace tavrolo::planning {

/// Where the assistant's template tool hands the template it built in editor mode: every open
/// template editor takes it over as its working copy. One lives in the service registry.
class TemplateEditorUpdateController final : public QObject
{
    Q_OBJECT

public:
    explicit TemplateEditorUpdateController(QObject *parent = nullptr);
    ~TemplateEditorUpdateController() override;

    /// Every editor listening on the next turn of the event loop receives it, in the order
    /// published.
    void publish(const TrainingSessionTemplate &workoutTemplate);

signals:
    void templatePublished(const tavrolo::planning::TrainingSessionTemplate &workoutTemplate);
};

} // namespace tavrolo::planning
