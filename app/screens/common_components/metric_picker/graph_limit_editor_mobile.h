#pragma once

#include "screens/common_components/metric_picker/graph_limit_editor_mobile_controller.h"
#include "ui_kit/kit/deferred_run.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::metric_picker {

/// The limit editor inside the narrow window's edit-metric sheet: a settings row per limit
/// (value, colour dot, type, open and remove buttons), the open limit's editing rows below it,
/// then the "Add New Visualization" group. It stores nothing; every change is a new list for
/// the change callback.
class GraphLimitEditorMobile final : public QWidget
{
    Q_OBJECT

public:
    GraphLimitEditorMobile(std::vector<GraphLimit> limits,
                           GraphLimitEditorController::ChangeCallback onChanged,
                           QWidget *parent = nullptr);

    [[nodiscard]] GraphLimitEditorMobileController *controller() const { return m_controller; }

    /// The sheet's new list.
    void setLimits(std::vector<GraphLimit> limits);

    /// The colour dialog of the limit with the id; each step of the picker recolours it.
    void openLimitColorDialog(const QString &id);
    void openNewColorDialog();

private:
    /// What the rows' widgets show; only a change of it rebuilds them.
    struct Shape
    {
        std::vector<GraphLimit> limits;
        std::optional<QString> openId;
        LimitType newType = LimitType::LessThan;
        ArgbColor newColor{};

        bool operator==(const Shape &other) const;
    };

    [[nodiscard]] Shape currentShape() const;

    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();
    void syncTexts();
    [[nodiscard]] QWidget *makeEntry(const GraphLimit &limit);
    [[nodiscard]] QWidget *makeOpenRows(const GraphLimit &limit);
    [[nodiscard]] QWidget *makeAddGroup();

    GraphLimitEditorMobileController *m_controller;
    QVBoxLayout *m_layout;
    kit::TavroloDenseTextField *m_newValue = nullptr;
    kit::TavroloDenseTextField *m_openValue = nullptr;
    Shape m_shown;
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
};

} // namespace tavrolo::metric_picker
