/*
 * Shows the stored values of one metric as a column of cards and lets the user delete them one by
 * one. The constructor draws the loading state and starts load(), which fills m_values and draws
 * again; deleteValue() removes the value from the database first and then from m_values. Both
 * coroutines end in rebuild(), which derives the whole view from m_loading and m_values, so a
 * change to either needs a rebuild() after it.
 */
#include "screens/custom_metrics/ui/manual_input_values_list.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/custom_metrics/ui/internal/view_theme.h"
#include "ui_kit/kit/fitted_scroll_area.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

using internal::tokens;

namespace {

constexpr int maxListHeight = 600;

} // namespace

ManualInputValuesList::ManualInputValuesList(custom_metrics::CustomMetric metric,
                                             std::shared_ptr<database::TavroloDatabase> database,
                                             QWidget *parent)
    : QWidget(parent)
    , m_metric(std::move(metric))
    , m_database(std::move(database))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("manualInputValuesList"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // m_loading starts as true, so this first pass puts up the spinner before the read begins.
    rebuild();
    runtime::fireAndForget(load(), QStringLiteral("manual input values"));
}

QCoro::Task<void> ManualInputValuesList::load()
{
    const QPointer<ManualInputValuesList> self(this);
    // The copied pointer keeps the database alive for the whole read, even if the widget is
    // deleted meanwhile.
    const auto database = m_database;
    m_loading = true;
    std::vector<custom_metrics::CustomMetricManualInputValueModel> values;
    // Without a database there is nothing to wait for, and the widget goes on to the empty note.
    if (database) {
        auto task = custom_metrics::getCustomMetricManualInputValues(database, {m_metric.name});
        values = co_await std::move(task);
    }
    if (!self)
        co_return;
    self->m_values = std::move(values);
    self->m_loading = false;
    self->rebuild();
}

QCoro::Task<void> ManualInputValuesList::deleteValue(QString id)
{
    // The id is a by-value parameter and the database a local copy, so both live in the
    // coroutine's frame and stay valid when the widget or the pressed card goes away during the
    // wait.
    const QPointer<ManualInputValuesList> self(this);
    const auto database = m_database;
    if (!database)
        co_return;
    auto task = custom_metrics::deleteCustomMetricManualInputValue(database, id);
    co_await std::move(task);
    if (!self)
        co_return;
    // Reached when the delete has ended without an exception; one that throws leaves the value in
    // the list.
    std::erase_if(self->m_values, [&id](const auto &value) { return value.id == id; });
    self->rebuild();
}

void ManualInputValuesList::rebuild()
{
    // Emptied before the state is looked at, so that spinner, empty note and cards replace one
    // another and do not pile up.
    kit::discardLayoutItems(m_column);
    if (m_loading) {
        m_column->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, this),
                            0,
                            Qt::AlignCenter);
        return;
    }
    const kit::ThemeTokens &theme = tokens();
    if (m_values.empty()) {
        auto *empty = kit::makeStyledLabel(
            QStringLiteral("No manual input values yet"), theme.app.text.bodyMedium, this);
        empty->setObjectName(QStringLiteral("manualInputValuesEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        m_column->addWidget(empty);
        return;
    }
    auto *cards = new QWidget;
    auto *list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    QColor muted = theme.app.scheme.onSurface;
    muted.setAlphaF(0.7f);
    for (const auto &value : m_values) {
        auto *card = new kit::SurfaceCard({.fill = theme.app.card.background,
                                           .border = theme.app.scheme.outlineVariant,
                                           .radius = 8.0},
                                          cards);
        card->setObjectName(QStringLiteral("manualInputValueCard"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(12, 8, 8, 8);
        column->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->addWidget(kit::makeStyledLabel(value.value, theme.app.text.bodyMedium, card), 1);
        // Copied for the callback, because value refers to an element of m_values, and those
        // elements shift when one is erased.
        const QString id = value.id;
        auto *remove = new kit::TavroloIconButton(
            kit::icons::trash,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [this, id] {
                     runtime::fireAndForget(deleteValue(id),
                                            QStringLiteral("manual input value delete"));
                 },
             .tooltip = QStringLiteral("Delete"),
             .iconSize = 16.0,
             .destructive = true},
            card);
        remove->setObjectName(QStringLiteral("manualInputValueDelete"));
        top->addWidget(remove);
        column->addLayout(top);
        // The moment is turned into local time before it is formatted, for example "2024-03-05
        // 18:45".
        column->addWidget(kit::makeStyledLabel(
            value.datetime.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            theme.app.text.bodySmall.withColor(muted),
            card));
        // Values entered for a date and time carry no session id and get no third line.
        if (value.trainingSessionId)
            column->addWidget(
                kit::makeStyledLabel(QStringLiteral("Session: ") + *value.trainingSessionId,
                                     theme.app.text.bodySmall.withColor(muted),
                                     card));
        list->addWidget(card);
    }
    auto *area = new kit::FittedScrollArea(cards, this);
    // The cards may take up to 600 pixels; a longer list scrolls inside the area and does not
    // stretch the page.
    area->setMaximumHeight(maxListHeight);
    m_column->addWidget(area);
}

} // namespace tavrolo::custom_metrics_ui
