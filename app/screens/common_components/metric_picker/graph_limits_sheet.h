#pragma once

#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"
#include "ui_kit/kit/deferred_run.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::metric_picker {

/// The tile of one limit in the limits sheet: "Value: 150.0".
[[nodiscard]] QString limitTileTitle(const GraphLimit &limit);
/// "Type: lessThan".
[[nodiscard]] QString limitTileSubtitle(const GraphLimit &limit);

/// The content of the narrow window's "Extra Visualizations" sheet: the form of a new limit,
/// then a tile per limit with its "Edit Visualization" dialog and its remove button.
class GraphLimitsSheet final : public QWidget
{
    Q_OBJECT

public:
    GraphLimitsSheet(std::vector<GraphLimit> limits,
                     GraphLimitEditorController::ChangeCallback onChanged,
                     QWidget *parent = nullptr);

    [[nodiscard]] GraphLimitEditorController *controller() const { return m_controller; }

    /// Opens the edit dialog of the limit at the index (what a tile's "Edit" does).
    void editLimit(int index);

private:
    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();
    void syncNewValue();
    [[nodiscard]] QWidget *makeNewLimitForm();
    [[nodiscard]] QWidget *makeLimitTile(int index, const GraphLimit &limit);
    void openNewColorDialog();

    GraphLimitEditorController *m_controller;
    QVBoxLayout *m_layout;
    kit::TavroloDenseTextField *m_newValue = nullptr;
    std::vector<GraphLimit> m_shownLimits;
    LimitType m_shownNewType = LimitType::LessThan;
    ArgbColor m_shownNewColor{};
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
};

} // namespace tavrolo::metric_picker
