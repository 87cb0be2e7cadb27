/*
 * Connects a graph card to the shared series list and fades in card content. The list's inputs are
 * taken from the card, and its edits go back to the card's actions.
 */
#include "common_components/graph/multidata/graph_card_list.h"

#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "tavrolo_ui_library/kit/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>

namespace tavrolo::graph {

// The page's time range and filters serve as the list's global ones.
GraphVariableListInputs cardListInputs(const GraphCardInputs &inputs)
{
    return {.variables = inputs.variables,
            .configuration = inputs.configuration,
            .variablesWithData = inputs.variablesWithData,
            .globalTimeRange = inputs.pageTimeRange,
            .globalFilters = inputs.pageFilters};
}

GraphVariableList *makeCardVariableList(GraphCardActions &actions,
                                        runtime::ServiceRegistry &registry)
{
    // The callbacks keep this bare pointer, so the actions object must outlive the list. Moves are
    // steps in the order: -1 is up, 1 is down.
    GraphCardActions *a = &actions;
    return new GraphVariableList(
        cardListInputs(actions.inputs()),
        {.onVariablesChanged = [a](const auto &series) { a->variablesChanged(series); },
         .onMoveUp = [a](const TavroloVariable &series) { a->moveSeries(series.key, -1); },
         .onMoveDown = [a](const TavroloVariable &series) { a->moveSeries(series.key, 1); },
         .onCopyVariable = [a](const TavroloVariable &series) { a->copySeries(series.key); },
         .onClearVariableTimeRange = [a](const QString &key) { a->clearVariableTimeRange(key); }},
        registry);
}

void fadeInCardContent(QWidget *content)
{
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::CrossFade);
    // A zero duration means no motion, and the content then appears at once without an effect.
    if (motion.duration.count() == 0)
        return;
    auto *fade = new QGraphicsOpacityEffect(content);
    // This replaces any graphics effect the widget already had.
    content->setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", content);
    animation->setDuration(static_cast<int>(motion.duration.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    const QPointer<QWidget> target(content);
    // Once fully opaque, the effect is removed, which also deletes it, so the widget no longer
    // paints through it.
    QObject::connect(animation, &QPropertyAnimation::finished, content, [target] {
        if (target)
            target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrolo::graph
