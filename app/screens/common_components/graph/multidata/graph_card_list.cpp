/*
 * Fills the place on the card where the series list goes, with either the list or a small gap when
 * it is collapsed. sync() decides whether to build now or leave the first list to m_firstList,
 * build() compares the controller's expansion flag with what is shown, and setContent() swaps the
 * widgets. Edits made in the list go back through the card's actions.
 */
#include "screens/common_components/graph/multidata/graph_card_list.h"

#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

// The page's time range and filters become the list's global ones.
GraphVariableListInputs cardListInputs(const GraphCardInputs &inputs)
{
    return {.variables = inputs.variables,
            .configuration = inputs.configuration,
            .variablesWithData = inputs.variablesWithData,
            .globalTimeRange = inputs.pageTimeRange,
            .globalFilters = inputs.pageFilters};
}

GraphVariableList *
makeCardVariableList(GraphCardActions &actions, runtime::ServiceRegistry &registry, QWidget *holder)
{
    // The list's callbacks keep this address, so the actions must outlive the list.
    GraphCardActions *a = &actions;
    return new GraphVariableList(
        cardListInputs(actions.inputs()),
        {.onVariablesChanged = [a](const auto &series) { a->variablesChanged(series); },
         .onMoveUp = [a](const TavroloVariable &series) { a->moveSeries(series.key, -1); },
         .onMoveDown = [a](const TavroloVariable &series) { a->moveSeries(series.key, 1); },
         .onCopyVariable = [a](const TavroloVariable &series) { a->copySeries(series.key); },
         .onClearVariableTimeRange = [a](const QString &key) { a->clearVariableTimeRange(key); }},
        registry,
        holder);
}

void fadeInCardContent(QWidget *content)
{
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::CrossFade);
    // With no duration the content appears at once and never gets an effect.
    if (motion.duration.count() == 0)
        return;
    auto *fade = new QGraphicsOpacityEffect(content);
    content->setGraphicsEffect(fade);
    // As a child of the content, the animation goes with it if the content is replaced during the
    // fade.
    auto *animation = new QPropertyAnimation(fade, "opacity", content);
    animation->setDuration(static_cast<int>(motion.duration.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Dropping the effect at the end lets the widget paint directly again; otherwise later
    // repaints would still pass through it.
    const QPointer<QWidget> target(content);
    QObject::connect(animation, &QPropertyAnimation::finished, content, [target] {
        if (target)
            target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

CardVariableListSlot::CardVariableListSlot(GraphWithControlButtonsController &controller,
                                           GraphCardActions &actions,
                                           runtime::ServiceRegistry &registry)
    : m_controller(controller)
    , m_actions(actions)
    , m_registry(registry)
    , m_holder(new QWidget)
    , m_firstList(registry.tryFind<runtime::TurnQueue>(), [this] { build(false); })
{
    auto *layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Null while the gap is shown or nothing has been built, since the cast fails for both.
GraphVariableList *CardVariableListSlot::list() const
{
    return qobject_cast<GraphVariableList *>(m_content.data());
}

void CardVariableListSlot::sync(bool animate)
{
    const bool expanded = m_controller.isVariableListExpanded.value();
    // Applies to a first, unanimated, expanded list: the holder stays empty until m_firstList
    // calls build(false). Collapsed or animated content is built right here.
    if (!m_content && expanded && !animate) {
        m_firstList.start();
        return;
    }
    build(animate);
}

void CardVariableListSlot::build(bool animate)
{
    // Read again rather than passed in, because the flag may have changed since sync() started the
    // deferred build.
    const bool expanded = m_controller.isVariableListExpanded.value();
    if (GraphVariableList *shown = list(); expanded && m_shown && shown) {
        // An open list gets new inputs in place, so the widget survives an ordinary update of the
        // card.
        shown->setInputs(cardListInputs(m_actions.inputs()));
        return;
    }
    // The test for content matters on the first call, when m_shown does not yet describe anything
    // built.
    if (m_content && expanded == m_shown)
        return;
    m_shown = expanded;
    if (expanded) {
        // Built in its holder: under the application's style sheet, a list built apart and then
        // moved in would have every widget it polished meanwhile polished again.
        setContent(makeCardVariableList(m_actions, m_registry, m_holder), animate);
        return;
    }
    auto *gap = new QWidget;
    gap->setFixedHeight(8);
    setContent(gap, animate);
}

void CardVariableListSlot::setContent(QWidget *content, bool animate)
{
    // The old widget leaves the layout before the new one enters, so the two never share the
    // holder's space.
    if (m_content) {
        m_holder->layout()->removeWidget(m_content);
        kit::discardWidget(m_content);
    }
    m_content = content;
    m_holder->layout()->addWidget(content);
    if (animate)
        fadeInCardContent(content);
}

} // namespace tavrolo::graph
