#pragma once

#include "common_components/graph/multidata/graph_card_actions.h"

class QWidget;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::graph {

class GraphVariableList;
struct GraphVariableListInputs;

/// The interactive graph card's metrics list over the card's inputs; every edit goes to the
/// card's actions. The actions outlive the list (both belong to the card).
[[nodiscard]] GraphVariableList *makeCardVariableList(GraphCardActions &actions,
                                                      runtime::ServiceRegistry &registry);

/// The list's inputs from the card's inputs.
[[nodiscard]] GraphVariableListInputs cardListInputs(const GraphCardInputs &inputs);

/// Fades the content in over the cross-fade motion (300 ms; none when motion is off).
void fadeInCardContent(QWidget *content);

} // namespace tavrolo::graph
