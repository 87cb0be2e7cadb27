/*
 * Shows one of four contents in a single column, chosen from the state of a query controller. A
 * change in the controller's loading, error, error message or data runs sync, which takes the old
 * content out and builds a new one. The first request leaves with the first show event; inputs set
 * before that are only stored, and later ones go to the controller at once. The empty view also
 * hands back its picture, so that a resize can adjust it without a rebuild.
 */
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"

#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "runtime/rx_changes.h"
#include "screens/common_components/graph/simple_graph/simple_graph.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::graph {

namespace {

constexpr int padding = 16;
constexpr int emptyPadding = 8;
constexpr int emptyGap = 8;
constexpr int simpleSpinnerMaxWidth = 200;
constexpr double chartHeight = 400;
constexpr auto emptyHint = "No data to display. Check your filters and time range.";

/// The empty state's picture: 40 % of the height, 40 to 80 pixels.
int emptyPictureSide(int availableHeight)
{
    // A height of 150 gives 60; heights under 100 stay at 40 and those over 200 at 80.
    return std::clamp(static_cast<int>(availableHeight * 0.4), 40, 80);
}

// The box is made without a parent and takes the child over through its layout; the caller has to
// place the box. Without an alignment the child fills the box.
QWidget *padded(QWidget *child, int margin, Qt::Alignment alignment = {})
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child, 0, alignment);
    return box;
}

QWidget *spinnerView()
{
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    spinner->setObjectName(QStringLiteral("simpleGraphSpinner"));
    spinner->setMaximumWidth(simpleSpinnerMaxWidth);
    return padded(spinner, padding, Qt::AlignCenter);
}

// Hands the picture out through the reference for resizeEvent. The picture belongs to the returned
// box and dies with it.
QWidget *emptyView(QWidget *&picture, int availableHeight)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("simpleGraphEmpty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(emptyPadding, emptyPadding, emptyPadding, emptyPadding);
    column->setSpacing(emptyGap);
    // This stretch and the one at the end keep the picture and the text centred vertically.
    column->addStretch();
    picture = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
    const int side = emptyPictureSide(availableHeight);
    picture->setFixedSize(side, side);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    const kit::TextStyle &style = kit::ThemeService::current().app.text.titleSmall;
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("simpleGraphEmptyText"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(style.font());
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, style.color);
    text->setPalette(palette);
    text->setText(QString::fromLatin1(emptyHint));
    // Room for three lines; the added pixel makes up for the cast cutting off the fraction. A line
    // spacing of 18.4 gives 55.2, cut to 55, then 56.
    text->setMaximumHeight(static_cast<int>(QFontMetricsF(style.font()).lineSpacing() * 3) + 1);
    column->addWidget(text);
    column->addStretch();
    return box;
}

} // namespace

SimpleGraphWithQuery::SimpleGraphWithQuery(SimpleGraphWithQueryInputs inputs,
                                           runtime::ServiceRegistry &registry,
                                           QWidget *parent)
    : SimpleGraphWithQuery(
        std::move(inputs),
        [registry = &registry](metric_query::MetricQueryParameters p) {
            return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(p), *registry);
        },
        parent)
{}

SimpleGraphWithQuery::SimpleGraphWithQuery(SimpleGraphWithQueryInputs inputs,
                                           SimpleGraphQuery query,
                                           QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_controller(new SimpleGraphQueryController(std::move(query), this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("simpleGraphWithQuery"));
    m_column->setContentsMargins(0, 0, 0, 0);
    runtime::connectChanges({&m_controller->loading,
                             &m_controller->error,
                             &m_controller->errorMessage,
                             &m_controller->data},
                            this,
                            &SimpleGraphWithQuery::sync);
    sync();
}

SimpleGraphWithQuery::~SimpleGraphWithQuery() = default;

// Title and graph type are left out, as the query does not depend on them.
SimpleGraphRequest SimpleGraphWithQuery::request() const
{
    return {
        .metric = m_inputs.metric, .dateRange = m_inputs.dateRange, .filters = m_inputs.filters};
}

void SimpleGraphWithQuery::setInputs(SimpleGraphWithQueryInputs inputs)
{
    // Compared before the move below overwrites the old inputs.
    const bool retitled = inputs.title != m_inputs.title || inputs.graphType != m_inputs.graphType;
    m_inputs = std::move(inputs);
    // Before the first show the new inputs just wait in m_inputs, and showEvent requests the
    // latest of them.
    if (m_shown)
        m_controller->setRequest(request());
    // Neither title nor graph type is part of the request, so the view is redrawn here from the
    // data the controller already holds.
    if (retitled)
        sync();
}

void SimpleGraphWithQuery::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sets the flag and reads its old value in one step, so showing the view again after a hide
    // sends no second request from here.
    if (std::exchange(m_shown, true))
        return;
    m_controller->setRequest(request());
}

void SimpleGraphWithQuery::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_emptyPicture) {
        const int side = emptyPictureSide(height());
        m_emptyPicture->setFixedSize(side, side);
    }
}

void SimpleGraphWithQuery::sync()
{
    // deleteLater keeps the old content alive until the event loop runs again, so a sync started
    // from one of its own handlers does not destroy it in mid-call.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    // The picture goes away with the old content; a pointer left here would have resizeEvent write
    // to a deleted widget.
    m_emptyPicture = nullptr;
    const SimpleGraphQueryController &state = *m_controller;
    // The order decides: loading hides an error or data still held, and an error hides data.
    if (state.loading()) {
        m_content = spinnerView();
    } else if (state.error()) {
        m_content = new dashboard_cards::TavroloErrorText(state.errorMessage());
    } else if (state.data() && !state.data()->list().empty()) {
        m_content =
            padded(new SimpleGraph({.data = *state.data(),
                                    .height = chartHeight,
                                    .title = m_inputs.title,
                                    .xLabelFormatter = SimpleGraph::createDateOnlyFormatter(),
                                    .graphType = m_inputs.graphType}),
                   padding);
    } else {
        // Reached without data as well as with an empty list. The height may still change when the
        // view is laid out; resizeEvent then corrects the picture.
        m_content = emptyView(m_emptyPicture, height());
    }
    m_column->addWidget(m_content);
}

} // namespace tavrolo::graph
