#pragma once

#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"
#include "ui_kit/kit/deferred_run.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::metric_picker {

/// Adaptive: rows on a wide window, the sheet button on a narrow one. Rows: always the rows
/// (where the host is already a sheet of its own).
enum class GraphLimitEditorLayout { Adaptive, Rows };

/// The limit list editor of one series: a row per limit and a row for a new one on a wide
/// window, one "Extra visualizations (n)" button that opens the limits sheet on a narrow one.
class GraphLimitEditor final : public QWidget
{
    Q_OBJECT

public:
    GraphLimitEditor(std::vector<GraphLimit> limits,
                     GraphLimitEditorController::ChangeCallback onChanged,
                     GraphLimitEditorLayout layout = GraphLimitEditorLayout::Adaptive,
                     QWidget *parent = nullptr);

    [[nodiscard]] GraphLimitEditorController *controller() const { return m_controller; }

    /// The embedding row's new list.
    void setLimits(std::vector<GraphLimit> limits);

protected:
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] bool showsButton() const;

    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();
    void syncNewRow();
    [[nodiscard]] QWidget *makeLimitRow(int index, const GraphLimit &limit);
    [[nodiscard]] QWidget *makeNewLimitRow();
    [[nodiscard]] QWidget *makeNarrowButton();
    void openLimitsSheet();

    GraphLimitEditorLayout m_layoutKind;
    GraphLimitEditorController *m_controller;
    QVBoxLayout *m_layout;
    kit::TavroloDenseTextField *m_newValue = nullptr;
    std::vector<GraphLimit> m_shownLimits;
    bool m_shownNarrow = false;
    LimitType m_shownNewType = LimitType::LessThan;
    ArgbColor m_shownNewColor{};
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
};

/// The colour dialog of the limit editors: "Select a color" with the kit's picker; Save runs
/// `onSave` (when given) and resolves true, Cancel resolves false.
QCoro::Task<bool> showGraphLimitColorPickerDialog(QWidget *context,
                                                  ArgbColor current,
                                                  std::function<void(ArgbColor)> onColorChanged,
                                                  std::function<void()> onSave = {});

} // namespace tavrolo::metric_picker
