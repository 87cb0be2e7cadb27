/*
 * Shows chosen sleep variables of several nights in one graph, with a chip per variable, a popover
 * for the hypnogram and a legend. The provider holds the selection and the series; chips and
 * checkbox only ask it to toggle a key. Its changed signal leads to rebuild(), which remakes the
 * chips and shows either a message or the graph body. The body shapes the series into one or two
 * stacked canvases over the same x range. A shared hover controller drives the indicators on these
 * and the trackball above them.
 */
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"

#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "screens/sleep/ui/sleep_chart_shaping.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/overlay/surface_outcome.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::sleep_ui {

using sleep::SleepGraphYAxisSide;
using sleep::SleepMultiSessionSeries;

namespace {

constexpr int popoverWidth = 288;
constexpr int chipRowHeight = 40;
constexpr int sectionGap = 16;
// The hypnogram is selected like any other variable, under this key. The popover's checkbox
// toggles it, and layoutLayers() hands its state to the shaping as a flag.
const QString hypnogramKey = QStringLiteral("hypnogram");
const QString noDataText = QStringLiteral("No data available for selected variables.");

QLabel *centredText(const QString &text, QWidget *parent)
{
    auto *label =
        kit::makeStyledLabel(text, kit::ThemeService::current().app.text.bodyMedium, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A variable's on/off chip: filled with the primary colour and ticked while selected,
// outlined otherwise.
class VariableChip final : public kit::TapArea
{
public:
    // The selected state is fixed for the chip's life. A press only runs the callback; the new
    // look comes with the new chip that rebuild() makes.
    VariableChip(QString label, bool selected, std::function<void()> onToggle, QWidget *parent)
        : kit::TapArea(std::move(onToggle), parent)
        , m_label(std::move(label))
        , m_selected(selected)
    {
        // Set on the widget so that sizeHint() measures with the font that paintEvent() draws
        // with.
        setFont(kit::ThemeService::current().app.text.labelLarge.font());
    }

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Must agree with paintEvent(): 12 px of padding on each side, and 22 px more for the
        // tick. A label 50.3 px wide gives 51 + 24 = 75, or 97 when selected; painting then starts
        // the text at 34 and has 97 - 34 - 12 = 51 px for it.
        const double text = QFontMetricsF(font()).horizontalAdvance(m_label);
        return {static_cast<int>(std::ceil(text)) + 24 + (m_selected ? 22 : 0), 32};
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the 1 px outline falls on whole pixels and is not
        // cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(m_selected ? Qt::NoPen : QPen(scheme.outline, 1.0));
        painter.setBrush(m_selected ? scheme.primary : Qt::transparent);
        painter.drawRoundedRect(box, 8, 8);
        const QColor text = m_selected ? scheme.onPrimary : scheme.onSurfaceVariant;
        double left = 12;
        if (m_selected) {
            kit::paintIcon(painter, kit::icons::check, QRectF(10, 8, 16, 16), 16, text);
            left += 22;
        }
        painter.setPen(text);
        painter.drawText(QRectF(left, 0, width() - left - 12, height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         m_label);
    }

private:
    QString m_label;
    bool m_selected;
};

QColor colorAtOpacity(const SleepMultiSessionSeries &series)
{
    // An opacity outside 0 to 1 is pulled to the nearer end, so 1.3 counts as fully opaque.
    return kit::withOpacityScaled(QColor::fromRgba(series.color.argb),
                                  std::clamp(series.opacity, 0.0, 1.0));
}

// Tells whether at least one selected variable is set to the right axis. A variable with no side
// on record counts as left.
bool hasRightSelection(const sleep::SleepMultiSessionGraphProvider &provider)
{
    for (const QString &key : provider.selectedVariables()) {
        if (provider.variableYAxisSides().value(key, SleepGraphYAxisSide::Left)
            == SleepGraphYAxisSide::Right)
            return true;
    }
    return false;
}

} // namespace

SleepMultiSessionGraphBody::SleepMultiSessionGraphBody(
    sleep::SleepMultiSessionGraphProvider &provider, QWidget *parent)
    : QWidget(parent)
    , m_provider(provider)
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_plot(new QWidget(this))
    , m_trackball(new charts::ChartTrackballOverlay(*m_hover, m_plot))
    , m_legend(new kit::WrapRow(12, 4, this))
    , m_empty(centredText(noDataText, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sleepMultiSessionGraphBody"));
    m_plot->setObjectName(QStringLiteral("sleepMultiSessionPlot"));
    m_empty->setObjectName(QStringLiteral("sleepMultiSessionNoData"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The plot and the no-data text take the same stretch, and refresh() shows exactly one of
    // them, so either fills the space above the legend.
    m_column->addWidget(m_plot, 1);
    m_column->addWidget(m_empty, 1);
    m_column->addSpacing(8);
    m_column->addWidget(m_legend, 0, Qt::AlignHCenter);
    // Reads the provider and the hovered x when the tooltip is built, so it follows later changes
    // of the series without being set again.
    m_trackball->setTooltipBuilder(
        [this] { return multiNightTooltip(m_provider.chartSeries(), m_hover->hoveredX()); });
    // A hover only redraws the indicators; the series are not shaped again.
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] { repaintLayers(); });
    refresh();
}

// Brings the body in line with the provider's series. The order counts: rebuildLegend() asks
// whether the plot is shown, so the visibility has to be settled first.
void SleepMultiSessionGraphBody::refresh()
{
    m_hover->updateXValues(multiNightXValues(m_provider.chartSeries()));
    const bool shown = multiNightXRange(m_provider.chartSeries()).has_value();
    m_plot->setVisible(shown);
    m_empty->setVisible(!shown);
    rebuildLegend();
    layoutLayers();
}

void SleepMultiSessionGraphBody::rebuildLegend()
{
    // The row keeps its entries in a list of its own: a new row takes new entries.
    auto *legend = new kit::WrapRow(12, 4, this);
    legend->setObjectName(QStringLiteral("sleepMultiSessionLegend"));
    // m_legend must still point at the old row here, since the new one takes over its place in the
    // column.
    kit::replaceLayoutWidget(m_column, m_legend, legend);
    m_legend = legend;
    const auto &series = m_provider.chartSeries();
    // Asks for visibility relative to this body, because isVisible() would be false for as long as
    // the body itself is not on screen, as during construction.
    m_legend->setVisible(!series.empty() && m_plot->isVisibleTo(this));
    const kit::TextStyle style = kit::ThemeService::current().app.text.bodySmall;
    for (const SleepMultiSessionSeries &one : series) {
        auto *entry = new QWidget(m_legend);
        entry->setObjectName(QStringLiteral("sleepMultiSessionLegendEntry"));
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new kit::ColorDot(colorAtOpacity(one), 12, entry));
        row->addWidget(kit::makeStyledLabel(one.label, style, entry, true));
        m_legend->addWidget(entry);
    }
    m_legend->relayout();
}

// Splits the series by axis side, shapes them into no, one or two layers, and then matches the
// canvases to that number. It can run at any time, as it reads everything anew from the provider.
void SleepMultiSessionGraphBody::layoutLayers()
{
    const auto &all = m_provider.chartSeries();
    const auto xRange = multiNightXRange(all);
    std::vector<SleepMultiSessionSeries> left;
    std::vector<SleepMultiSessionSeries> right;
    for (const SleepMultiSessionSeries &one : all)
        (one.yAxisSide == SleepGraphYAxisSide::Right ? right : left).push_back(one);
    // A second layer needs both a selected variable on the right axis and a series to draw there.
    // If the right-hand variable has no series, a single layer is enough.
    const bool twoLayers = hasRightSelection(m_provider) && !right.empty();
    const bool hypnogram = m_provider.selectedVariables().contains(hypnogramKey);
    std::vector<chart_core::ChartCanvasData> data;
    if (xRange) {
        if (twoLayers) {
            // Both layers get the full x range of all nights, not that of their own series, so the
            // same x lies at the same place in each. Only the first is asked for the left and
            // bottom parts.
            data.push_back(multiNightLayer(
                {left, *xRange, hypnogram, /*leftAndBottom=*/true, /*twoLayers=*/true}));
            data.push_back(multiNightLayer({right, *xRange, hypnogram, false, true}));
        } else {
            // With no left-hand series, the right-hand ones are drawn on the left axis, so that
            // the graph is not empty.
            data.push_back(
                multiNightLayer({left.empty() ? right : left, *xRange, hypnogram, true, false}));
        }
    }
    // Existing canvases are reused and only the difference is made up: going from two layers to
    // one deletes the last canvas, going back adds one.
    while (m_layers.size() > data.size()) {
        delete m_layers.back();
        m_layers.pop_back();
    }
    while (m_layers.size() < data.size()) {
        auto *canvas = new charts::ChartCanvas(m_plot);
        canvas->setObjectName(QStringLiteral("sleepMultiSessionLayer%1").arg(m_layers.size()));
        // A child added to a parent that is already visible stays hidden until it is shown.
        canvas->show();
        m_layers.push_back(canvas);
    }
    // There are no layers when the series have no x range. The code below reads m_layers.front(),
    // so it must not be reached then.
    if (m_layers.empty()) {
        m_trackball->hide();
        return;
    }
    // Collected before the loop, because each layer's data is moved away there. Every callback
    // gets a copy of the lines of all layers, so touching one layer updates the indicators of
    // both.
    std::vector<chart_core::ChartLineSeries> allLines;
    for (const auto &layer : data)
        allLines.insert(allLines.end(), layer.lineSeries.begin(), layer.lineSeries.end());
    const QRect area = m_plot->rect();
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        charts::ChartCanvas &canvas = *m_layers[i];
        canvas.setGeometry(area);
        const QPointer<charts::ChartCanvas> layer(&canvas);
        // Any x under the pointer hovers: a layer's own spots may lie far from it.
        canvas.setTouchCallback(
            chart_core::ChartTouchAdapter::lineTouchData(
                m_hover,
                data[i].lineSeries,
                {.onTouch =
                     [hover = QPointer(m_hover),
                      allLines](const chart_core::ChartTouchEvent &,
                                const chart_core::ChartTouchResponse &response) {
                         // A response without spots leaves the indicators as they are.
                         if (hover && !response.touchedSpots.empty())
                             hover->updateIndicatorsForBars(allLines);
                     },
                 .resolveFallbackX = [layer](QPointF position) -> std::optional<double> {
                     if (!layer)
                         return std::nullopt;
                     const chart_core::ChartCanvasFrame frame = layer->frame();
                     // A plot without width has no x to offer, and the division below would be by
                     // zero.
                     if (frame.plot.width() <= 0)
                         return std::nullopt;
                     // Maps the pointer linearly from the plot's width to the x range. With the
                     // plot at 40, 400 wide and a range of 0 to 8, a pointer at 140 gives t = 0.25
                     // and x = 2; one at 20 is clamped to the left end and gives 0.
                     const double t = (position.x() - frame.plot.left()) / frame.plot.width();
                     return frame.minX + std::clamp(t, 0.0, 1.0) * (frame.maxX - frame.minX);
                 }})
                .touchCallback);
        // Has to follow the touch setup, which still reads data[i].lineSeries.
        canvas.showData(std::move(data[i]));
        canvas.raise();
    }
    // Read once the canvases have their new geometry and data. The first layer can speak for both,
    // as they share the area and the x range.
    const chart_core::ChartCanvasFrame frame = m_layers.front()->frame();
    m_trackball->setGeometry(area);
    m_trackball->setFrame(charts::trackballFrameOf(area.size(), frame));
    m_trackball->show();
    m_trackball->raise();
    // The canvases were just given plain lines, so the indicators of the current hover are put
    // back.
    repaintLayers();
}

// Takes a copy of each canvas's data, runs its lines through the hover state and shows the result.
// After the first pass the copied lines have already been through applyIndicators().
void SleepMultiSessionGraphBody::repaintLayers()
{
    for (charts::ChartCanvas *canvas : m_layers) {
        chart_core::ChartCanvasData data = canvas->data();
        data.lineSeries = chart_core::ChartTouchAdapter::applyIndicators(data.lineSeries, *m_hover);
        canvas->showData(std::move(data));
    }
    m_trackball->update();
}

void SleepMultiSessionGraphBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The canvases and the trackball lie in the plot without a layout, so nothing else would fit
    // them to the new size.
    layoutLayers();
}

SleepMultiSessionGraph::SleepMultiSessionGraph(sleep::SleepMultiSessionGraphProvider &provider,
                                               QWidget *parent)
    : QWidget(parent)
    , m_provider(provider)
    , m_button(nullptr)
    , m_chipRow(new QWidget)
    , m_content(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sleepMultiSessionGraph"));
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->addWidget(kit::makeStyledLabel(
        QStringLiteral("Sleep Multi-Session Graph"), theme.text.titleMedium, this, true));
    header->addStretch(1);
    auto *button =
        new kit::TavroloOutlinedIconButton(kit::icons::settings,
                                           {.onPressed = [this] { toggleVisualizations(); },
                                            .label = QStringLiteral("Visualizations")},
                                           this);
    button->setObjectName(QStringLiteral("sleepVisualizationsButton"));
    m_button = button;
    header->addWidget(button);
    column->addLayout(header);
    column->addSpacing(sectionGap);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sleepMultiSessionChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Fits a chip's height of 32 px plus the chip row's margins of 4 px above and below.
    scroll->setFixedHeight(chipRowHeight);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                         " { background: transparent; }"));
    // The chip row was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(m_chipRow);
    column->addWidget(scroll);
    column->addSpacing(sectionGap);
    column->addLayout(m_content, 1);
    // With this as the context object, Qt drops the connection when the graph is destroyed, even
    // if the provider lives on.
    connect(
        &m_provider, &sleep::SleepMultiSessionGraphProvider::changed, this, [this] { rebuild(); });
    rebuild();
}

SleepMultiSessionGraph::~SleepMultiSessionGraph()
{
    // The card is not a child of this widget. Left open, it would outlast the graph, with its
    // checkbox still holding the provider's address.
    if (QWidget *popover = visualizationsPopover())
        kit::OverlayHost::finish(popover);
}

// Gives the popover only while it is open, and null otherwise. Callers use this instead of
// m_popover, so a press soon after closing opens a new card and does not try to close the old one.
QWidget *SleepMultiSessionGraph::visualizationsPopover() const
{
    // A closed popover waits for its deletion a while.
    if (!m_popover || !m_popoverOutcome || m_popoverOutcome->isResolved())
        return nullptr;
    return m_popover;
}

void SleepMultiSessionGraph::rebuild()
{
    // Qt allows a widget only one layout, so the old one must go before the new one is made.
    // Deleting a layout does not delete its widgets, which is why the chips are removed
    // separately.
    delete m_chipRow->layout();
    // The chip that toggled may be calling: it goes once its event is done.
    for (QWidget *child : m_chipRow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        kit::discardWidget(child);
    }
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 4, 0, 4);
    chips->setSpacing(8);
    for (const QString &key : m_provider.chipVariables()) {
        // The callback captures the provider and a copy of the key, not the chip or this graph, so
        // it does not depend on the chip that this method discards.
        auto *chip = new VariableChip(
            multiNightChipLabel(key),
            m_provider.selectedVariables().contains(key),
            [provider = &m_provider, key] { provider->toggleVariable(key); },
            m_chipRow);
        chip->setObjectName(QStringLiteral("sleepMultiSessionChip_") + key);
        chips->addWidget(chip);
    }
    chips->addStretch(1);

    const bool noSelection = m_provider.selectedVariables().isEmpty();
    // Four cases follow. No selection with chips on offer asks the user to select; no selection
    // and no chips shows the body, which has its own no-data text; a selection with series shows
    // the body; a selection without series shows the no-data label.
    const bool showBody = !m_provider.chartSeries().empty() || noSelection;
    if (noSelection && !m_provider.chipVariables().isEmpty()) {
        if (m_body || !m_contentWidget) {
            delete m_contentWidget;
            // The body was the content widget just deleted, so its pointer is cleared with it.
            m_body = nullptr;
            m_contentWidget = centredText(QStringLiteral("Select variables to display."), this);
            m_contentWidget->setObjectName(QStringLiteral("sleepMultiSessionSelectVariables"));
            m_content->addWidget(m_contentWidget);
        } else {
            // Content that is not the body always comes from centredText(), which makes the cast
            // to QLabel valid.
            static_cast<QLabel *>(m_contentWidget.data())
                ->setText(QStringLiteral("Select variables to display."));
        }
    } else if (showBody) {
        if (!m_body) {
            delete m_contentWidget;
            // The constructor refreshes the new body itself; only a body kept from before needs
            // the call in the other branch.
            m_body = new SleepMultiSessionGraphBody(m_provider, this);
            m_contentWidget = m_body;
            m_content->addWidget(m_body);
        } else {
            m_body->refresh();
        }
    } else {
        delete m_contentWidget;
        m_body = nullptr;
        m_contentWidget = centredText(noDataText, this);
        m_contentWidget->setObjectName(QStringLiteral("sleepMultiSessionNoData"));
        m_content->addWidget(m_contentWidget);
    }
    // Keeps the checkbox of an open popover in step when the selection changes elsewhere.
    if (QWidget *popover = visualizationsPopover()) {
        if (auto *box = popover->findChild<kit::TavroloCheckbox *>())
            box->setValue(m_provider.selectedVariables().contains(hypnogramKey));
    }
}

// Closes the popover if it is open, otherwise builds a new card and opens it under the button.
// Without an overlay host nothing happens.
void SleepMultiSessionGraph::toggleVisualizations()
{
    if (QWidget *popover = visualizationsPopover()) {
        kit::OverlayHost::finish(popover);
        return;
    }
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    if (!host)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *card = new kit::SurfaceCard({.fill = tokens.app.scheme.surface,
                                       .border = tokens.app.scheme.outlineVariant,
                                       .radius = 12.0});
    card->setObjectName(QStringLiteral("sleepVisualizationsPopover"));
    card->setFixedWidth(popoverWidth);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(kit::makeStyledLabel(
        QStringLiteral("Visualizations"), tokens.app.text.titleSmall, card, true));
    column->addWidget(kit::makeFilledDivider(tokens.app.scheme.outlineVariant, card));
    // The box's new value is ignored, because the provider flips the key by itself; rebuild() then
    // sets the box to the provider's state.
    auto *box = new kit::TavroloCheckbox(
        m_provider.selectedVariables().contains(hypnogramKey),
        [provider = &m_provider](bool) { provider->toggleVariable(hypnogramKey); },
        QStringLiteral("Show Hypnogram"),
        card);
    box->setObjectName(QStringLiteral("sleepShowHypnogram"));
    column->addWidget(box);
    // The card and its outcome are stored as a pair: visualizationsPopover() needs both to tell an
    // open popover from a closed one.
    m_popover = card;
    m_popoverOutcome =
        host->open(card,
                   {.place =
                        [card = QPointer<QWidget>(card)](const kit::PlacementInput &input) {
                            // The height is asked for at each placement, so it follows the card's
                            // content. The guarded pointer covers a placement after the card is
                            // gone, which then counts as 0 high.
                            const int height = card ? card->sizeHint().height() : 0;
                            return kit::placeUnderAnchor(input.anchor.value_or(QRect()),
                                                         QSize(popoverWidth, height),
                                                         input.area);
                        },
                    .anchor = m_button});
}

} // namespace tavrolo::sleep_ui
