#pragma once

#include "screens/training/charts/threshold_line.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloSwitch;
}

namespace tavrolo::training_charts {

class GraphSettingsNotifier;

/// The list of a chart's threshold lines in a bottom sheet: the display switch, add, edit,
/// delete and clear all. It keeps no state: every change goes to the notifier it was given,
/// whose notification rebuilds it.
class ThresholdLinesPanel final : public QWidget
{
    Q_OBJECT

public:
    ThresholdLinesPanel(QStringList availableMetrics,
                        GraphSettingsNotifier &settings,
                        QWidget *parent = nullptr);

    /// The add dialog; its line goes to the notifier.
    void addThreshold();
    /// The edit dialog; its line replaces the one with the same id.
    void editThreshold(const ThresholdLine &line);
    /// The delete alert; confirming removes the line.
    void deleteThreshold(const ThresholdLine &line);
    /// The clear-all alert; confirming removes every line.
    void clearAll();

private:
    void rebuild();
    [[nodiscard]] QWidget *buildHeader();
    [[nodiscard]] QWidget *buildEmptyState();
    [[nodiscard]] QWidget *buildTile(const ThresholdLine &line, QWidget *parent);

    QStringList m_availableMetrics;
    QPointer<GraphSettingsNotifier> m_settings;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    kit::TavroloSwitch *m_switch = nullptr;
};

/// Opens the panel on the notifier of the chart that asks, over the context's window;
/// completes when the sheet closes.
QCoro::Task<void> showThresholdLinesPanel(QStringList availableMetrics,
                                          QWidget *context,
                                          GraphSettingsNotifier &settings);

/// The alert that asks before every line of the chart goes; true when confirmed.
QCoro::Task<bool>
confirmThresholdAlert(QWidget *context, QString title, QString message, QString confirm);

} // namespace tavrolo::training_charts
