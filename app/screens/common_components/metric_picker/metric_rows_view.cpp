/*
 * Shows the controller's rows in a QListView through a model, a delegate that paints headers and
 * metrics, and an event filter for the information icons. The rows are not copied: all three index
 * into controller->rows() and check the row number against its present size first. rowsChanged
 * resets the model, while stateChanged merely repaints. Hovering and clicking go back to the
 * controller, which decides what they change.
 */
#include "screens/common_components/metric_picker/metric_rows_view.h"

#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"
#include "screens/common_components/metric_picker/metric_picker_paint.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrolo::metric_picker {
namespace {

// The cast is needed because the lookup takes a non-const widget. Without a widget the window
// counts as wide.
bool isNarrow(const QWidget *widget)
{
    return widget && kit::WindowMetrics::of(const_cast<QWidget *>(widget))->isMobileSize();
}

/// A tap on a row's information icon shows the description below the icon for 3 s instead of
/// choosing the metric.
class InfoIconTapFilter final : public QObject
{
public:
    // As a child of the view the filter cannot outlive it, so a plain pointer to the view is
    // enough; the controller has its own lifetime and is tracked by a QPointer.
    InfoIconTapFilter(QListView *view, MetricDropdownController *controller)
        : QObject(view)
        , m_view(view)
        , m_controller(controller)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            && event->type() != QEvent::MouseButtonPress)
            return false;
        // The filter sits on the viewport, so the position is already in the coordinates that
        // indexAt() and visualRect() use.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        if (!m_controller || !index.isValid()
            || index.row() >= static_cast<int>(m_controller->rows().size()))
            return false;
        const PickerRow &row = m_controller->rows()[static_cast<std::size_t>(index.row())];
        if (row.kind != PickerRowKind::Metric)
            return false;
        const QString description = m_controller->metricOfRow(row).description;
        // Uses the same function and row rectangle as paint(), so the area that reacts is the one
        // where the icon is drawn.
        const auto icon =
            infoIconBox(QRectF(m_view->visualRect(index)), isNarrow(m_view), description);
        if (!icon || !icon->contains(at))
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            // The icon is 16 px high and ends 8 px below its centre, so a point 20 px below the
            // centre leaves a gap of 12 px.
            const QPoint below = m_view->viewport()->mapToGlobal(
                QPoint(int(icon->left()), int(icon->center().y()) + 20));
            QToolTip::showText(
                below, description, m_view->viewport(), QRect(), kInfoTooltipMilliseconds);
        }
        // Press and release are both swallowed. The view thus sees no click on the icon, and the
        // metric is not chosen.
        return true;
    }

private:
    QListView *m_view;
    QPointer<MetricDropdownController> m_controller;
};

} // namespace

MetricRowsModel::MetricRowsModel(MetricDropdownController *controller, QObject *parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{}

// The list is flat, so a valid parent has no children. A deleted controller gives 0 rows, and the
// range checks in data() and flags() then return before they would use it.
int MetricRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_controller ? 0 : static_cast<int>(m_controller->rows().size());
}

QVariant MetricRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PickerRow &row = m_controller->rows()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return row.kind == PickerRowKind::Header
                   ? row.title
                   : metricDisplayText(m_controller->metricOfRow(row).variable);
    // Headers have no metric behind them, so metricOfRow() is called for metric rows only.
    if (role == Qt::ToolTipRole && row.kind == PickerRowKind::Metric)
        return m_controller->metricOfRow(row).description;
    return {};
}

Qt::ItemFlags MetricRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    const PickerRow &row = m_controller->rows()[static_cast<std::size_t>(index.row())];
    // Headers count as disabled. Metric rows are enabled but not selectable, because the choice is
    // kept in the controller and not in the view.
    return row.kind == PickerRowKind::Header ? Qt::NoItemFlags : Qt::ItemIsEnabled;
}

// Nothing happens between the two calls, as the new rows are already in the controller; they just
// make the view drop its old indexes and read again.
void MetricRowsModel::reset()
{
    beginResetModel();
    endResetModel();
}

MetricRowDelegate::MetricRowDelegate(MetricRowsModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{}

// The height must be the same for all rows: the view measures a single row, and the popover's
// height is computed from this constant.
QSize MetricRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {200, kPickerRowHeight};
}

void MetricRowDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const MetricDropdownController *controller = m_model->controller();
    if (!controller || index.row() >= static_cast<int>(controller->rows().size()))
        return;
    const PickerRow &row = controller->rows()[static_cast<std::size_t>(index.row())];
    const kit::AppTheme &app = kit::ThemeService::current().app;
    // The painter is shared by all rows, so each way out after this point has to restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row 40 px high gets a box of 36 px, which leaves 4 px between the backgrounds of two
    // neighbours.
    const QRectF box = QRectF(option.rect).adjusted(4, 2, -4, -2);
    if (row.kind == PickerRowKind::Header) {
        // The line is drawn at the top of the full row, in the gap above the box.
        if (row.dividerAbove)
            painter->fillRect(QRectF(box.left(), option.rect.top(), box.width(), 1),
                              onSurfaceAt(0.1));
        const QFont title = app.text.labelLarge.withWeight(600).font();
        painter->setFont(title);
        painter->setPen(app.scheme.onSurface);
        const QRectF titleBox = box.adjusted(8, 0, -8, 0);
        if (row.subtitle.isEmpty()) {
            painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, row.title);
        } else {
            // The title sits at the bottom of the upper half and the subtitle at the top of the
            // lower one, so with a 36 px box they meet at 18 px.
            painter->drawText(titleBox.adjusted(0, 0, 0, -box.height() / 2),
                              Qt::AlignLeft | Qt::AlignBottom,
                              row.title);
            painter->setFont(app.text.bodySmall.withSize(11).font());
            painter->setPen(onSurfaceAt(0.5));
            painter->drawText(titleBox.adjusted(0, box.height() / 2, 0, 0),
                              Qt::AlignLeft | Qt::AlignTop,
                              row.subtitle);
        }
        painter->restore();
        return;
    }
    const TavroloQuerableMetric &metric = controller->metricOfRow(row);
    QColor background = Qt::transparent;
    // The highlight wins over the selection, so a chosen row under the highlight shows the hover
    // colour.
    if (row.highlightPosition == controller->highlight())
        background = app.hoverColor;
    else if (controller->isSelected(metric))
        background = primaryAt(0.4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(box, 8, 8);
    const QFont font = app.text.bodySmall.font();
    painter->setFont(font);
    painter->setPen(variableColor(metric.variable));
    const QRectF textBox = box.adjusted(8, 0, -8, 0);
    const auto infoIcon =
        infoIconBox(QRectF(option.rect), isNarrow(option.widget), metric.description);
    if (infoIcon)
        kit::paintIcon(*painter, kit::icons::info, *infoIcon, 16, app.scheme.primary);
    // Space kept free beside the name. In a row 290 px wide the box has 282 and the text 266; with
    // badge and icon 266 - 84 = 182 px remain for the name.
    const double badgeRoom = (row.showBadge ? 60.0 : 0.0) + (infoIcon ? 24.0 : 0.0);
    // The name in the domain's colour, then where it comes from, dimmed.
    const MetricDisplayName shown = metricDisplayName(metric.variable);
    const QFontMetricsF metrics(font);
    const double room = textBox.width() - badgeRoom;
    const QString name = metrics.elidedText(shown.name, Qt::ElideRight, room);
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, name);
    double end = metrics.horizontalAdvance(name);
    if (row.showBadge)
        end += 6 + paintProducedBadge(*painter, textBox.adjusted(end + 6, 0, 0, 0));
    // The name may use the whole room, and the source appears only if space is left. With a room
    // of 242 px a name of 235 px gives 247, so the source is omitted.
    if (!shown.source.isEmpty() && end + 12 < room) {
        painter->setPen(onSurfaceAt(0.5));
        painter->drawText(
            textBox.adjusted(end + 12, 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(shown.source, Qt::ElideRight, textBox.width() - end - 12));
    }
    painter->restore();
}

// The model, the delegate and the filter are children of the view and are deleted with it. The
// controller must not be null, as it is the sender or context of the connections below.
QListView *makeMetricRowsView(MetricDropdownController *controller, QWidget *parent)
{
    auto *view = new QListView(parent);
    auto *model = new MetricRowsModel(controller, view);
    view->setModel(model);
    view->setItemDelegate(new MetricRowDelegate(model, view));
    view->setUniformItemSizes(true);
    // Makes scroll bar values count pixels, which the offsets saved and restored by the popover
    // rely on.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // Without mouse tracking the entered signal would come only while a button is held down.
    view->setMouseTracking(true);
    // Keeps the focus in the search field, where the popover picks up the keys.
    view->setFocusPolicy(Qt::NoFocus);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    view->viewport()->installEventFilter(new InfoIconTapFilter(view, controller));
    // With the controller as context the connection ends when it is deleted, so the captured
    // pointer is never used after that.
    QObject::connect(view, &QListView::entered, controller, [controller](const QModelIndex &index) {
        controller->hoverRow(index.row());
    });
    QObject::connect(view, &QListView::clicked, controller, [controller](const QModelIndex &index) {
        if (index.row() < 0 || index.row() >= static_cast<int>(controller->rows().size()))
            return;
        const PickerRow &row = controller->rows()[static_cast<std::size_t>(index.row())];
        if (row.kind == PickerRowKind::Metric)
            controller->choose(controller->metricOfRow(row));
    });
    QObject::connect(
        controller, &MetricDropdownController::rowsChanged, model, &MetricRowsModel::reset);
    // A repaint is enough for a new highlight or selection and, unlike a reset, leaves the scroll
    // position alone.
    QObject::connect(controller, &MetricDropdownController::stateChanged, view, [view] {
        view->viewport()->update();
    });
    return view;
}

} // namespace tavrolo::metric_picker
