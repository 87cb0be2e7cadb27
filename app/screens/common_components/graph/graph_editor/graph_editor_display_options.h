#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class FormRow;
class WrapRow;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::graph {

class GraphWidgetEditorController;
enum class MobileWidgetHeight;

/// The graph editor's display options ("Display Options", "Show" on a narrow window): height,
/// legend, y from zero, period comparison, the difference of two series, correlations and
/// tags. Built once per window form; sync() sets values and shown rows from the controller.
class GraphEditorDisplayOptions final : public QWidget
{
    Q_OBJECT

public:
    GraphEditorDisplayOptions(GraphWidgetEditorController &controller,
                              bool narrow,
                              QWidget *parent = nullptr);

    [[nodiscard]] bool isNarrow() const { return m_narrow; }

    void sync();

    [[nodiscard]] kit::FormRow *row(const QString &key) const;

    [[nodiscard]] QLabel *differenceHint() const { return m_differenceHint; }

    [[nodiscard]] QWidget *differencePair() const { return m_pairRow; }

    [[nodiscard]] QWidget *correlationMetrics() const { return m_correlationBlock; }

private:
    void syncDifference();
    void syncCorrelationMetrics();

    GraphWidgetEditorController &m_controller;
    bool m_narrow;
    kit::FormRow *m_height = nullptr;
    kit::TavroloDropdownButton<MobileWidgetHeight> *m_heightDropdown = nullptr;
    kit::FormRow *m_legend;
    kit::FormRow *m_yZero;
    kit::FormRow *m_period;
    QWidget *m_differenceBlock;
    kit::FormRow *m_difference;
    QLabel *m_differenceHint;
    QWidget *m_pairRow;
    kit::TavroloDropdownButton<QString> *m_seriesA;
    kit::TavroloDropdownButton<QString> *m_seriesB;
    kit::FormRow *m_correlations;
    QWidget *m_correlationBlock;
    QVBoxLayout *m_correlationLayout;
    kit::WrapRow *m_correlationBoxes = nullptr;
    QStringList m_correlationLabels;
    kit::FormRow *m_tags;
};

} // namespace tavrolo::graph
