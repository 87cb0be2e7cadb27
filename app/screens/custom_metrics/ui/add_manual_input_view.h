#pragma once

#include "common/date_time.h"
#include "features/custom_metrics/custom_metric.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
class TavroloTimeOfDayPicker;
} // namespace tavrolo::kit

namespace tavrolo::custom_metrics_ui {

class CustomMetricAddManualInputNotifier;

struct AddManualInputViewOptions
{
    /// After a save, and by Cancel: the opener closes what shows the form.
    std::function<void()> onSaved{};
    common::DateTime initialDate = common::DateTime::now();
    /// A metric chosen in advance: no metric boxes are shown.
    std::optional<custom_metrics::CustomMetric> metric{};
    bool useMobileLayout = false;
};

/// The form that enters values of manual input metrics: the metrics to tick, a date and time
/// or training sessions, one field per ticked metric and Save. It owns its notifier.
class AddManualInputView final : public QWidget
{
    Q_OBJECT

public:
    /// Takes the notifier.
    AddManualInputView(AddManualInputViewOptions options,
                       CustomMetricAddManualInputNotifier *notifier,
                       QWidget *parent = nullptr);
    ~AddManualInputView() override;

    [[nodiscard]] CustomMetricAddManualInputNotifier *notifier() const { return m_notifier; }

    /// The field of a ticked metric, by its name.
    [[nodiscard]] kit::TavroloDenseTextField *fieldFor(const QString &metricName) const;

    /// What the Save button does.
    QCoro::Task<void> save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();
    void rebuildMetrics();
    void rebuildModeSection();
    void rebuildInputs();
    void syncErrors();
    void pickDate();
    [[nodiscard]] QWidget *dateTimeContent();
    [[nodiscard]] QWidget *sessionContent();

    AddManualInputViewOptions m_options;
    CustomMetricAddManualInputNotifier *m_notifier;
    bool m_applied = false;
    QVBoxLayout *m_metricsBox = nullptr;
    QVBoxLayout *m_modeBox = nullptr;
    QVBoxLayout *m_inputsBox = nullptr;
    QWidget *m_valuesHeading = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_tabs = nullptr;
    QWidget *m_saveButton = nullptr;
    QLabel *m_dateText = nullptr;
    QPointer<kit::TavroloTimeOfDayPicker> m_timePicker;
    QHash<QString, kit::TavroloDenseTextField *> m_fields;
    QString m_builtMetrics;
    QString m_builtMode;
    QStringList m_builtInputs;
};

/// The manual entry of a day's context menu.
class AddManualInputDialog final
{
public:
    /// A page sheet titled "Custom metric manual input" on phone-size windows, the dialog
    /// "Add Manual Input" elsewhere; no metric chosen, starting at the day. Completes when it
    /// closes.
    static QCoro::Task<void> show(QWidget *context, common::DateTime initialDate);
};

/// A form's notifier over the registered custom metric store and database.
[[nodiscard]] CustomMetricAddManualInputNotifier *makeRegisteredManualInputNotifier();

} // namespace tavrolo::custom_metrics_ui
