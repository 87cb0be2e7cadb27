/*
 * Draws a trigger box, or hosts a custom trigger, and opens the metric choice from it. The
 * controller owns the options and the selection; its state signal refreshes the tool tip and
 * repaints the trigger. Opening goes to a sheet when the window is of mobile size and otherwise to
 * a popover placed in the window's overlay. Both can outlast the trigger, so the callbacks handed
 * out hold weak pointers.
 */
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/metric_picker_paint.h"
#include "screens/common_components/metric_picker/metric_picker_sheet.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

// Stands in for a missing width, both in the fixed size and in the size hint.
constexpr int kDefaultTriggerWidth = 260;

} // namespace

// A null repository or provider is replaced from the service registry, and the provider may still
// be null if none is registered. The controller is a child of this widget and is deleted with it.
QuerableMetricsDropdown2::QuerableMetricsDropdown2(
    MetricDropdownOptions options,
    std::shared_ptr<RecentMetricsRepository> recents,
    metric_query_engine::QueryableMetricsProvider *provider,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(new MetricDropdownController(
          std::move(options),
          recents ? std::move(recents)
                  : RecentMetricsRepository::instance(runtime::ServiceRegistry::instance()),
          provider ? provider
                   : runtime::ServiceRegistry::instance()
                         .tryFind<metric_query_engine::QueryableMetricsProvider>()
                         .get(),
          MetricPickerTexts::of(l10n::Language::English),
          this))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_controller->displayText());
    connect(m_controller, &MetricDropdownController::stateChanged, this, [this] {
        setToolTip(m_controller->displayText());
        update();
    });
    // The options were moved into the controller, so they are read back from there. A custom
    // trigger gets its size from the layout, which is why the fixed sizes below are skipped; its
    // open callback does nothing once this widget is gone.
    if (const auto &builder = m_controller->options().triggerBuilder) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(builder(this, [self = QPointer(this)] {
            if (self)
                self->open();
        }));
        return;
    }
    // No width gives 260 px fixed; zero or a negative width lets the trigger expand with its
    // layout.
    const std::optional<int> width = m_controller->options().width;
    if (width.value_or(kDefaultTriggerWidth) > 0)
        setFixedWidth(width.value_or(kDefaultTriggerWidth));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Leaves room for the 44 px narrow box. The 38 px wide box fits as well, so switching between
    // the two needs no resize.
    setFixedHeight(labelHeight() + 44);
}

QuerableMetricsDropdown2::~QuerableMetricsDropdown2()
{
    // The popover lives in the window's overlay, which may outlive this trigger.
    if (m_popover)
        kit::OverlayHost::finish(m_popover);
}

// Null before the first opening and again once the popover has been destroyed.
MetricPopover *QuerableMetricsDropdown2::popover() const
{
    return m_popover;
}

bool QuerableMetricsDropdown2::isNarrow() const
{
    // The lookup takes a non-const widget, hence the cast in this const method.
    return kit::WindowMetrics::of(const_cast<QuerableMetricsDropdown2 *>(this))->isMobileSize();
}

// Zero when there is no label to show. The box, the popover anchor and the widget height are all
// offset by this value, so they move together.
int QuerableMetricsDropdown2::labelHeight() const
{
    const MetricDropdownOptions &options = m_controller->options();
    if (options.label.isEmpty() || !options.showLabel)
        return 0;
    return QFontMetrics(kit::ThemeService::current().app.text.labelMedium.font()).height() + 6;
}

// The half-pixel inset puts a 1 px border on whole pixels and inside the widget: at 260 px wide
// the box runs from 0.5 to 259.5.
QRectF QuerableMetricsDropdown2::triggerBox() const
{
    return {0.5, labelHeight() + 0.5, width() - 1.0, (isNarrow() ? 44.0 : 38.0) - 1.0};
}

QSize QuerableMetricsDropdown2::sizeHint() const
{
    return {m_controller->options().width.value_or(kDefaultTriggerWidth), labelHeight() + 44};
}

void QuerableMetricsDropdown2::open()
{
    if (isNarrow()) {
        // The sheet gets a copy of the inputs and a weak pointer to the controller, so a choice
        // made after this dropdown is gone is dropped.
        openMetricPickerSheet(this,
                              m_controller->sheetInputs(),
                              [controller = QPointer(m_controller)](const auto &metric) {
                                  if (controller)
                                      controller->chooseFromSheet(metric);
                              });
        return;
    }
    if (m_popover) {
        kit::OverlayHost::finish(m_popover);
        return;
    }
    openPopover();
}

// The controller is told first and returns the scroll target, which is applied only after the host
// has opened the popover.
void QuerableMetricsDropdown2::openPopover()
{
    auto *host = kit::OverlayHost::of(this);
    const int scrollTo = m_controller->popoverOpened();
    m_popover = new MetricPopover(m_controller, !isNarrow());
    const QPointer<QuerableMetricsDropdown2> self(this);
    const int top = labelHeight();
    host->open(m_popover,
               kit::SurfaceOptions{
                   .group = QStringLiteral("metricDropdown"),
                   .place =
                       [self, host, top](const kit::PlacementInput &input) {
                           // The host keeps this callback and may place the popover again later,
                           // so the trigger is checked on every run.
                           if (!self)
                               return QRect();
                           // Maps the top left of the box to the window, then into the host's
                           // coordinates: a box at (100, 80) with the host at (0, 30) gives (100,
                           // 50).
                           const QPoint origin =
                               self->mapTo(self->window(), QPoint(0, top)) - host->pos();
                           return kit::placeUnderAnchor(QRect(origin, QSize(self->width(), 38)),
                                                        input.surfaceHint,
                                                        input.area);
                       },
                   .anchor = this});
    // The controller outlives each popover. With the popover as context the connection ends with
    // it, and a repeated close request finishes it only once.
    connect(
        m_controller,
        &MetricDropdownController::closeRequested,
        m_popover,
        [popover = m_popover] { kit::OverlayHost::finish(popover); },
        Qt::SingleShotConnection);
    m_popover->scrollListTo(scrollTo);
}

// Releases over the label or below the box do nothing. A custom trigger opens through its own
// callback instead.
void QuerableMetricsDropdown2::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_controller->options().triggerBuilder && triggerBox().contains(event->position()))
        open();
}

void QuerableMetricsDropdown2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::AppTheme &app = kit::ThemeService::current().app;
    const bool narrow = isNarrow();
    if (labelHeight() > 0) {
        painter.setFont(app.text.labelMedium.font());
        painter.setPen(app.scheme.onSurface);
        painter.drawText(QRectF(8, 2, width() - 8, labelHeight() - 6),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_controller->options().label);
    }
    // The custom trigger paints itself; only the label above is drawn here.
    if (m_controller->options().triggerBuilder)
        return;
    const QRectF box = triggerBox();
    const std::optional<MetricTriggerDecoration> &decoration = m_controller->options().decoration;
    painter.setPen(QPen(decoration ? decoration->border : onSurfaceAt(0.2),
                        decoration ? decoration->borderWidth : 1));
    painter.setBrush(decoration ? QBrush(decoration->fill) : QBrush(Qt::NoBrush));
    const double radius = decoration ? decoration->radius : 6.0;
    painter.drawRoundedRect(box, radius, radius);
    const double iconSize = narrow ? 24 : 16;
    const QRectF inner = box.adjusted(12, narrow ? 8 : 0, -12, narrow ? -8 : 0);
    const QString text = m_controller->displayText();
    painter.setFont(app.text.bodySmall.font());
    // With a selection the colour follows the metric's variable, which may differ from the
    // displayed text.
    painter.setPen(m_controller->options().selectedMetric
                       ? variableColor(m_controller->options().selectedMetric->variable)
                       : variableColor(text));
    // The text stops 4 px before the icon: a 260 px trigger has 235 px inside the padding, less
    // 20, so 215 px remain before it is elided.
    painter.drawText(inner.adjusted(0, 0, -iconSize - 4, 0),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font())
                         .elidedText(text, Qt::ElideRight, inner.width() - iconSize - 4));
    kit::paintIcon(
        painter,
        kit::icons::chevronDown,
        QRectF(inner.right() - iconSize, inner.center().y() - iconSize / 2, iconSize, iconSize),
        iconSize,
        onSurfaceAt(0.6));
}

} // namespace tavrolo::metric_picker
