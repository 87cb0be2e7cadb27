#pragma once

#include "runtime/runtime_fwd.h"
#include "runtime/turn_queue.h"
#include "screens/common_components/graph/multidata/graph_card_actions.h"

#include <QPointer>

class QWidget;

namespace tavrolo::graph {

class GraphVariableList;
class GraphWithControlButtonsController;

/// Where the interactive graph card, wide or narrow, shows its metrics list: the list over the
/// card's inputs while the controller has it expanded, an 8-px gap while collapsed. Every edit
/// in the list goes to the card's actions. The controller and the actions outlive the slot
/// (all belong to the card).
class CardVariableListSlot
{
public:
    CardVariableListSlot(GraphWithControlButtonsController &controller,
                         GraphCardActions &actions,
                         runtime::ServiceRegistry &registry);

    /// The widget the card lays out; the card's layout owns it.
    [[nodiscard]] QWidget *holder() const { return m_holder; }

    /// The list while expanded, else null.
    [[nodiscard]] GraphVariableList *list() const;

    [[nodiscard]] bool isShown() const { return m_shown; }

    /// Whether the list or the gap stands in the holder yet.
    [[nodiscard]] bool hasContent() const { return !m_content.isNull(); }

    /// An expanded list takes the card's inputs in place; a change of state puts the list or
    /// the gap where the other one stood, faded in over 300 ms when animated. The first list is
    /// built on a later turn of the event loop than the card.
    void sync(bool animate);

private:
    void build(bool animate);
    void setContent(QWidget *content, bool animate);

    GraphWithControlButtonsController &m_controller;
    GraphCardActions &m_actions;
    runtime::ServiceRegistry &m_registry;
    QWidget *m_holder;
    QPointer<QWidget> m_content;
    bool m_shown = false;
    // A series row is some dozens of widgets: built with the card, a card of several series
    // held the window past a frame.
    runtime::QueuedCall m_firstList;
};

} // namespace tavrolo::graph
