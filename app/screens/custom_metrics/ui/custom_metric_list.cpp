/*
 * Shows the custom metrics as rows and turns taps and button presses into calls of the host's
 * handlers. The rows are built once, in the constructor, from the metrics in the options, so a
 * changed set of metrics needs a new list widget. The list stores nothing itself: editing, adding
 * and showing values go straight to the host, while a delete first passes through confirmDelete().
 */
#include "screens/custom_metrics/ui/custom_metric_list.h"

#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/list_tile.h"
#include "screens/custom_metrics/ui/internal/view_theme.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

using internal::tokens;

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;

// An expression a+b gives "a+b" with the quotes; a manual input metric without a value type gives
// "Manual input ()".
QString customMetricSubtitle(const CustomMetric &metric)
{
    switch (metric.type) {
    case CustomMetricType::Script:
        return QStringLiteral("From script");
    case CustomMetricType::Calculation:
        return u'"' + metric.expression + u'"';
    case CustomMetricType::ManualInput:
        return QStringLiteral("Manual input (") + metric.valueType.value_or(QString())
               + QStringLiteral(")");
    }
    return {};
}

CustomMetricList::CustomMetricList(CustomMetricListOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("customMetricList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const CustomMetric &metric : m_options.metrics) {
        // Created before the row because the buttons need it as their parent; the tile below
        // receives it as its trailing widget.
        auto *trailing = new QWidget;
        auto *buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(4);
        // Captures by reference and is only called within this pass of the loop, so it must not be
        // stored in a handler.
        const auto button = [&](kit::Icon icon,
                                const QString &tooltip,
                                const char *name,
                                std::function<void()> pressed,
                                bool destructive) {
            auto *made = new kit::TavroloIconButton(
                icon,
                kit::IconButtonFrame::Borderless,
                {.onPressed = std::move(pressed), .tooltip = tooltip, .destructive = destructive},
                trailing);
            // The same button names recur in each row, so a lookup by name has to start from the
            // row, whose own name carries the metric's.
            made->setObjectName(QString::fromLatin1(name));
            buttons->addWidget(made);
        };
        // A host without the value views offers no buttons for them.
        if (metric.type == CustomMetricType::ManualInput && m_options.onShowValues)
            button(
                internal::listIcon,
                QStringLiteral("View manual input values"),
                "customMetricShowValues",
                [this, metric] { m_options.onShowValues(metric); },
                false);
        // Tested apart from onShowValues, so a host can offer either button alone. The handler
        // calls onAddValue without another test because the button exists only when it is set.
        if (metric.type == CustomMetricType::ManualInput && m_options.onAddValue)
            button(
                kit::icons::plus,
                QStringLiteral("Add manual input value"),
                "customMetricAddValue",
                [this, metric] { m_options.onAddValue(metric); },
                false);
        // Offered for each type, script metrics included, and present even without an onDelete
        // handler; confirmDelete() tests for that after the question.
        button(
            kit::icons::trash,
            QStringLiteral("Delete"),
            "customMetricDelete",
            [this, metric] {
                runtime::fireAndForget(confirmDelete(metric),
                                       QStringLiteral("custom metric delete"));
            },
            true);
        // Unlike the value buttons, the tap looks for its handler when it happens: without onEdit
        // the row is still there but a tap does nothing.
        auto *row = new display_blocks::TavroloListTile({.title = metric.name,
                                                         .subtitle = customMetricSubtitle(metric),
                                                         .trailing = trailing,
                                                         .onTap =
                                                             [this, metric] {
                                                                 if (m_options.onEdit)
                                                                     m_options.onEdit(metric);
                                                             },
                                                         .contentPadding = {12, 4, 4, 4}},
                                                        this);
        row->setObjectName(QStringLiteral("customMetricRow-") + metric.name);
        column->addWidget(row);
    }
}

// Takes the metric by value, because a coroutine keeps a reference parameter only as a reference:
// the row's handler, which holds the caller's copy, can be gone by the time the user answers.
QCoro::Task<void> CustomMetricList::confirmDelete(CustomMetric metric)
{
    const QPointer<CustomMetricList> self(this);
    // Built before the await: a temporary inside a co_await expression is destroyed twice.
    const QString title = QStringLiteral("Delete Custom Metric");
    const QString message = QStringLiteral("Are you sure you want to delete \"") + metric.name
                            + QStringLiteral("\"? This action cannot be undone.");
    const QString deleteText = QStringLiteral("Delete");
    const QString cancelText = QStringLiteral("Cancel");
    // The answer is optional: a dialog closed without a choice gives no value, which counts as
    // "no" below.
    const std::optional<bool> confirmed = co_await kit::TavroloDialog::confirmDestructive(
        this, title, message, deleteText, cancelText);
    // The list can be replaced while the question is open, so self is tested before its options
    // are read.
    if (!confirmed.value_or(false) || !self)
        co_return;
    // Copied out of the options because deleting can make the host replace this list, which would
    // destroy the stored function while it runs.
    const MetricAction onDelete = self->m_options.onDelete;
    if (onDelete)
        onDelete(metric);
}

} // namespace tavrolo::custom_metrics_ui
