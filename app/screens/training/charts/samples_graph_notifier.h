#pragma once

#include "core/widget_spec/graph_enums.h"
#include "screens/training/charts/chart_rows.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <span>

namespace tavrolo::training_charts {

/// The keys of the variables some row has a value of, in canonical order.
[[nodiscard]] QStringList samplesGraphVariables(std::span<const ChartRow> rows);

/// What the samples graph shows: its variables, the ones the user unticked and the axis side
/// of each. Every operation emits changed(); every variable may be hidden.
class TrainingSessionSamplesGraphNotifier final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const QStringList &variables() const { return m_variables; }

    [[nodiscard]] const QStringList &hiddenVariables() const { return m_hiddenVariables; }

    [[nodiscard]] const QHash<QString, widget_spec::YAxisSide> &axisSides() const
    {
        return m_axisSides;
    }

    /// The variables without the hidden ones, in their order.
    [[nodiscard]] QStringList shownVariables() const;

    /// Takes the variables, shows them all, each on the left axis.
    void initializeVariables(const QStringList &variables);
    /// Hides a shown variable or shows a hidden one.
    void toggleVariable(const QString &key);
    void setVariableAxisSide(const QString &key, widget_spec::YAxisSide side);

signals:
    void changed();

private:
    QStringList m_variables;
    QStringList m_hiddenVariables;
    QHash<QString, widget_spec::YAxisSide> m_axisSides;
};

} // namespace tavrolo::training_charts
