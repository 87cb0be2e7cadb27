/*
 * Lays out a dialog-filling view of one session in its constructor: a header with title and close
 * button, a row of labelled values, then the training chart if the session yields chart rows. Each
 * dialog creates a details controller and puts it in the service registry under a tag made from a
 * running counter; the destructor takes that registration out again. The graph reports its current
 * time back to this controller, so a change of time in one dialog goes to that dialog's own
 * controller.
 */
#include "screens/training/details_view/fullscreen_chart_dialog.h"

#include "common/display_words.h"
#include "common_components/datetime/date_format_helper.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/training_multi_value_single_graph.h"
#include "screens/training/details_view/compact_metrics.h"
#include "screens/training/details_view/session_trim.h"
#include "screens/training/details_view/training_session_details_controller.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::training_details_view {

namespace {

/// Counts the dialogs ever opened, so that each registers under a tag of its own.
int nextDialogNumber()
{
    // The count starts at 0 and is raised before it is returned, so the first tag is
    // "fullscreen_1", and closing a dialog does not free its number. The increment has no lock and
    // relies on widgets being constructed on the GUI thread.
    static int opened = 0;
    return ++opened;
}

} // namespace

QString fullScreenChartTitle(const QString &type)
{
    return type.isEmpty() ? QStringLiteral("Training Session") : common::displayWords(type);
}

std::vector<std::pair<QString, QString>>
fullScreenChartInfo(const training::TrainingSession &session)
{
    std::vector<std::pair<QString, QString>> items;
    if (!session.type().isEmpty()) {
        items.emplace_back(QStringLiteral("Type"), common::displayWords(session.type()));
    }
    // The formatter is given a plain count of milliseconds, hence the explicit cast; anything
    // finer is cut off, not rounded.
    items.emplace_back(
        QStringLiteral("Duration"),
        formatClockDuration(
            std::chrono::duration_cast<std::chrono::milliseconds>(session.duration()).count()));
    return items;
}

TrainingGraphFullScreenDialog::TrainingGraphFullScreenDialog(
    const training::TrainingSession &session,
    std::vector<widget_spec::ArgbColor> lapColors,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_tag(QStringLiteral("fullscreen_%1").arg(nextDialogNumber()))
    , m_controller(std::make_shared<TrainingSessionDetailsController>(session, registry))
    , m_settings(
          std::make_unique<training_charts::GraphSettingsNotifier>(availableMetrics(session)))
{
    setObjectName(QStringLiteral("training_graph_fullscreen"));
    // Registered ahead of the early return for empty rows, so controllerTag() leads to a
    // controller even when no chart is built.
    m_registry.put(m_controller, m_tag);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(fullScreenChartTitle(session.type()));
    title->setObjectName(QStringLiteral("fullscreen_chart_title"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    // A QLabel guesses its format by default; plain text keeps a session type that contains markup
    // from being drawn as formatting.
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    titles->addWidget(new QLabel(
        datetime::DateFormatHelper::formatDate(session.startTime()) + QStringLiteral(" at ")
        + session.startTime().toQDateTime().toLocalTime().toString(QStringLiteral("HH:mm"))));
    header->addLayout(titles, 1);
    // The callback holds a QPointer, which turns null when the dialog is destroyed, so a late
    // press does nothing instead of finishing a deleted widget.
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [self = QPointer(this)] {
                                                      if (self) {
                                                          kit::OverlayHost::finish(self);
                                                      }
                                                  },
                                              .tooltip = QStringLiteral("Close")});
    close->setObjectName(QStringLiteral("fullscreen_chart_close"));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    auto *info = new QHBoxLayout;
    info->setSpacing(24);
    for (const auto &[label, value] : fullScreenChartInfo(session)) {
        info->addWidget(new display_blocks::LabeledData(label, value));
    }
    info->addStretch();
    column->addLayout(info);
    const auto rows = training_charts::prepareChartData(session);
    // Without rows there is no front() to take the start time from, so the constructor must leave
    // here. The stretch fills the space the graph would have had and keeps the header and the
    // values at the top.
    if (rows->empty()) {
        column->addStretch();
        return;
    }
    // The time callback holds the controller weakly: it does not extend the controller's life, and
    // a time change that arrives after the controller is gone is dropped.
    std::weak_ptr<TrainingSessionDetailsController> weak = m_controller;
    auto *graph = new training_charts::TrainingMultiValueSingleGraph(
        {.rows = rows,
         .startTime = rows->front().timestamp,
         .session = session,
         .lapColors = std::move(lapColors),
         .visibleVariables = m_settings->availableMetrics(),
         .onCurrentTimeChanged =
             [weak](const common::DateTime &time) {
                 if (const auto controller = weak.lock()) {
                     controller->updateCurrentTime(time);
                 }
             },
         .details = m_controller},
        *m_settings,
        m_registry);
    graph->setObjectName(QStringLiteral("training_graph"));
    // As the one item with a stretch factor in this column, the graph takes the height left over
    // by the header and the values.
    column->addWidget(graph, 1);
}

TrainingGraphFullScreenDialog::~TrainingGraphFullScreenDialog()
{
    // Only its own registration: nothing else uses this tag.
    if (m_registry.tryFind<TrainingSessionDetailsController>(m_tag) == m_controller) {
        // Reached when the tag still leads to this very controller; if another one has been put
        // under it, the pointers differ and that registration stays.
        m_registry.remove<TrainingSessionDetailsController>(m_tag);
    }
}

} // namespace tavrolo::training_details_view
