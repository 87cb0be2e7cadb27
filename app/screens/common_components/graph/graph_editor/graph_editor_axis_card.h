#pragma once

#include "core/widget_spec/graph_enums.h"

#include <QWidget>

#include <optional>

namespace tavrolo::kit {
template<typename T>
class TavroloDropdownButton;
template<typename T>
class TavroloSegmentedControl;
} // namespace tavrolo::kit

namespace tavrolo::graph {

class GraphWidgetEditorController;
enum class MobileWidgetHeight;

/// The narrow window's chart card: the x axis as Date, Week, Month or "Other" (with the other
/// axes in a dropdown below) and the widget's size as Compact, Normal or Tall.
class GraphEditorAxisCard final : public QWidget
{
    Q_OBJECT

public:
    using AxisSegment = std::optional<widget_spec::XAxisType>;

    explicit GraphEditorAxisCard(GraphWidgetEditorController &controller,
                                 QWidget *parent = nullptr);

    void sync();

    [[nodiscard]] kit::TavroloSegmentedControl<AxisSegment> *axisControl() const { return m_axis; }

    [[nodiscard]] kit::TavroloDropdownButton<widget_spec::XAxisType> *otherAxis() const
    {
        return m_other;
    }

    [[nodiscard]] QWidget *otherAxisBox() const { return m_otherBox; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GraphWidgetEditorController &m_controller;
    kit::TavroloSegmentedControl<AxisSegment> *m_axis;
    QWidget *m_otherBox;
    kit::TavroloDropdownButton<widget_spec::XAxisType> *m_other;
    kit::TavroloSegmentedControl<MobileWidgetHeight> *m_height;
};

} // namespace tavrolo::graph
