#pragma once

#include "features/custom_metrics/custom_metric.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tavrolo::kit {
class TavroloButton;
class TavroloTextField;
} // namespace tavrolo::kit

namespace tavrolo::custom_metrics_ui {

class CustomMetricTextInput;

/// Where the editor is shown: the custom metric dialog, or a settings page that hides parts of
/// it and lays it out at its own widths.
struct CustomMetricEditorVariant
{
    bool offerScriptType = true;
    bool showTitle = true;
    bool showButtons = true;
    /// The phone layout: choices across the full width, no focus at once.
    bool phone = false;
    int typeChoiceWidth = 300;
    int valueTypeChoiceWidth = 140;
    /// The settings page's texts: the "Name" field, "Edit Custom Metric" for a stored metric,
    /// and for a script metric only its note, without type, sections or buttons.
    bool settingsTexts = false;
};

struct AddOrUpdateCustomMetricViewOptions
{
    /// None for a new metric.
    std::optional<custom_metrics::CustomMetric> metric{};
    /// With the metric that was stored.
    std::function<void(const custom_metrics::CustomMetric &)> onSave{};
    std::function<void()> onCancel{};
    /// Closes the dialog or sheet that hosts the editor, after a save.
    std::function<void()> closeRoute{};
    CustomMetricEditorVariant variant{};
};

/// Creates or edits one custom metric: its name, type, filters and expression, or the value
/// type of a manual input metric. Save checks the name and stores the metric through the
/// registered save or update use case; a script metric is shown but cannot be changed here.
class AddOrUpdateCustomMetricView final : public QWidget
{
    Q_OBJECT

public:
    explicit AddOrUpdateCustomMetricView(AddOrUpdateCustomMetricViewOptions options,
                                         QWidget *parent = nullptr);
    ~AddOrUpdateCustomMetricView() override;

    [[nodiscard]] bool isScriptType() const;

    [[nodiscard]] const QString &errorText() const { return m_errorText; }

    [[nodiscard]] custom_metrics::CustomMetricType type() const { return m_type; }

    [[nodiscard]] kit::TavroloTextField *nameField() const { return m_nameField; }

    [[nodiscard]] CustomMetricTextInput *expressionInput() const { return m_expression; }

    /// The type choice; ignored for a script metric.
    void chooseType(custom_metrics::CustomMetricType type);
    void chooseValueType(const QString &valueType);

    /// Checks and stores the metric; completes when the store has answered.
    QCoro::Task<void> save();

private:
    void setErrorText(const QString &text);
    void syncSections();
    [[nodiscard]] QWidget *buildTypeChoice(bool script);
    [[nodiscard]] QWidget *buildManualSection();
    [[nodiscard]] QWidget *buildCalculationSection();
    [[nodiscard]] QHBoxLayout *buildButtons(bool script);

    AddOrUpdateCustomMetricViewOptions m_options;
    QString m_expressionText;
    std::vector<widget_spec::TavroloFilter> m_filters;
    QString m_errorText;
    custom_metrics::CustomMetricType m_type = custom_metrics::CustomMetricType::Calculation;
    QString m_valueType = QStringLiteral("number");
    bool m_saving = false;
    QLabel *m_scriptWarning = nullptr;
    kit::TavroloTextField *m_nameField = nullptr;
    QWidget *m_typeChoice = nullptr;
    QWidget *m_manualSection = nullptr;
    QWidget *m_calculationSection = nullptr;
    CustomMetricTextInput *m_expression = nullptr;
    kit::TavroloButton *m_saveButton = nullptr;
};

/// "Expression", "Manual Input" or "Script".
[[nodiscard]] QString customMetricTypeLabel(custom_metrics::CustomMetricType type);

} // namespace tavrolo::custom_metrics_ui
