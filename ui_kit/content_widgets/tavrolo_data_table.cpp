/*
 * Joins a model, a header and a QTableView into one widget and turns pointer, key and timer events
 * into the caller's callbacks. The model holds the inputs, so handlers read them from it at the
 * moment they run. Plain clicks arrive as the view's signals, while the event filter sees the
 * viewport's events first and handles right presses, long presses and overscroll there. applyShape
 * has to run after a change of inputs or size, as it sets the columns' widths. Row menus run as
 * coroutines that can outlast the table.
 */
#include "ui_kit/content_widgets/tavrolo_data_table.h"

#include "runtime/tasks.h"
#include "ui_kit/content_widgets/internal/data_table_delegate.h"
#include "ui_kit/content_widgets/internal/data_table_header.h"
#include "ui_kit/content_widgets/internal/data_table_model.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>

namespace tavrolo::content_widgets {

namespace {

constexpr int dataRowHeight = 34;
constexpr int longPressMilliseconds = 500;
constexpr int longPressSlop = 8;
const QString rowMenuTaskLabel = QStringLiteral("[TavroloDataTable] row menu");

// Gives the point as distances from the overlay's four edges: in an overlay of 800 by 600, the
// local point (200, 150) has right 600 and bottom 450.
kit::MenuPosition menuPositionAt(const QWidget *overlay, QPointF global)
{
    const QPointF at = overlay->mapFromGlobal(global);
    return {.left = at.x(),
            .top = at.y(),
            .right = overlay->width() - at.x(),
            .bottom = overlay->height() - at.y()};
}

/// The kind of the column a valid cell stands in.
DataTableColumnKind kindAt(const internal::DataTableModel &model, const QModelIndex &index)
{
    return model.columnSpecs()[static_cast<std::size_t>(index.column())].kind;
}

} // namespace

TavroloDataTable::TavroloDataTable(TavroloDataTableInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_model(new internal::DataTableModel(std::move(inputs), this))
    , m_header(new internal::DataTableHeader(m_model))
    , m_view(new QTableView(this))
    , m_entrance(new QVariantAnimation(this))
    , m_longPress(new QTimer(this))
{
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(longPressMilliseconds);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // Marked before the row is told, so the release that ends this press is swallowed by
        // eventFilter and doesn't count as a tap too.
        m_longPressFired = true;
        longPressRow(m_pressedRow);
    });
    setObjectName(QStringLiteral("tavroloDataTable"));
    m_view->setObjectName(QStringLiteral("tavroloDataTableView"));
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    // The delegate asks for a row's entrance through the callback, so one animation serves all
    // rows and no row needs a value of its own.
    m_view->setItemDelegate(new internal::DataTableDelegate(
        m_model, [this](int row) { return entranceOf(row); }, m_view));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(dataRowHeight);
    m_view->setShowGrid(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is down, and the hand over ticks needs
    // them at all times.
    m_view->setMouseTracking(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse and wheel events reach the viewport, key events the view, so the filter watches both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    connect(m_header, &QHeaderView::sectionClicked, this, &TavroloDataTable::onHeaderClicked);
    connect(m_view, &QTableView::clicked, this, &TavroloDataTable::onCellClicked);
    connect(m_view, &QTableView::doubleClicked, this, &TavroloDataTable::onCellDoubleClicked);

    const kit::Motion motion = kit::Motion::of(kit::MotionKind::RowEntrance);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(static_cast<int>(motion.duration.count()));
    m_entrance->setEasingCurve(motion.easing);
    connect(m_entrance, &QVariantAnimation::valueChanged, m_view->viewport(), [this] {
        m_view->viewport()->update();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    applyShape();
    replayEntrance();
}

TavroloDataTable::~TavroloDataTable() = default;

void TavroloDataTable::setInputs(TavroloDataTableInputs inputs)
{
    // Read before the model changes and put back only after applyShape, since the sideways range
    // follows the new widths. setValue clamps to the range the bar has, so a position beyond it
    // lands on the nearest end.
    const int across = m_view->horizontalScrollBar()->value();
    const int down = m_view->verticalScrollBar()->value();
    m_model->setInputs(std::move(inputs));
    applyShape();
    m_view->horizontalScrollBar()->setValue(across);
    m_view->verticalScrollBar()->setValue(down);
    m_header->viewport()->update();
}

void TavroloDataTable::replayEntrance()
{
    m_entrance->stop();
    if (m_entrance->duration() == 0) {
        m_entrance->setCurrentTime(0);
        return;
    }
    m_entrance->start();
}

double TavroloDataTable::entranceOf(int row) const
{
    if (m_entrance->duration() == 0 || m_entrance->state() != QAbstractAnimation::Running)
        return 1.0;
    return rowEntranceValue(row, m_entrance->currentValue().toDouble());
}

void TavroloDataTable::applyShape()
{
    const DataTableShape shape{.selectionMode = m_model->inputs().selectionMode,
                               .mobile = isMobile()};
    m_model->setShape(shape);
    const auto &columns = m_model->columnSpecs();
    // The columns are never laid out narrower than the viewport: a minimum of 900 in a viewport of
    // 600 scrolls sideways, while in one of 1200 they are laid out for 1200.
    const int available = m_view->viewport()->width();
    const int tableWidth =
        std::max(dataTableMinimumWidth(m_model->inputs().columns, shape), available);
    const std::vector<int> widths = dataTableColumnWidths(columns, tableWidth);
    for (std::size_t i = 0; i < widths.size(); ++i)
        m_header->resizeSection(static_cast<int>(i), widths[i]);
    // The ticks are painted in their cells; with the view focused, Space ticks the current row.
    m_view->setFocusPolicy(shape.selectionMode ? Qt::StrongFocus : Qt::NoFocus);
}

bool TavroloDataTable::isMobile() const
{
    return kit::isPhone(window()->width());
}

void TavroloDataTable::toggleRow(int row)
{
    // A copy, since the callback may bring new inputs while it runs. A row without an id can't be
    // toggled.
    const auto onToggle = m_model->inputs().onToggleRowSelection;
    if (const auto id = m_model->rowId(row); id && onToggle)
        onToggle(*id);
}

void TavroloDataTable::showPointerOver(QPoint position)
{
    const QModelIndex index = m_view->indexAt(position);
    const bool onTick = index.isValid() && kindAt(*m_model, index) == DataTableColumnKind::Selection
                        && m_model->rowId(index.row());
    if (onTick)
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
    else
        m_view->viewport()->unsetCursor();
}

void TavroloDataTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

bool TavroloDataTable::sortBySection(int section, bool ascending)
{
    if (!m_model->sortByColumn(section, ascending))
        return false;
    m_header->viewport()->update();
    return true;
}

void TavroloDataTable::onHeaderClicked(int section)
{
    // The sorted column flips, another starts ascending: on an unsorted table, three clicks on one
    // sortable header give ascending, descending, ascending.
    const bool ascending = m_model->sortColumn() == section ? !m_model->sortAscending() : true;
    sortBySection(section, ascending);
}

std::optional<int> TavroloDataTable::sortColumn() const
{
    return m_model->sortColumn();
}

bool TavroloDataTable::sortAscending() const
{
    return m_model->sortAscending();
}

std::optional<QString> TavroloDataTable::menuRowId() const
{
    return m_model->menuRowId();
}

void TavroloDataTable::onCellClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (kindAt(*m_model, index) == DataTableColumnKind::Menu) {
        const QRect cell = m_view->visualRect(index);
        // The menu opens 32 pixels in from the cell's right edge, level with its top: a right of
        // 399 gives x 367.
        const QPoint button(cell.right() - 8 - 24, cell.top());
        runtime::fireAndForget(openRowMenu(index.row(), m_view->viewport()->mapToGlobal(button)),
                               rowMenuTaskLabel);
        return;
    }
    // A callback may give the table new inputs, which frees the callbacks and the rows they
    // came with while the callback still runs: it and its row are copied first.
    const TavroloDataTableInputs &inputs = m_model->inputs();
    if (inputs.selectionMode) {
        toggleRow(index.row());
        return;
    }
    if (const RowCallback onTap = inputs.onRowTap)
        onTap(metric_query::Row(m_model->row(index.row())));
}

void TavroloDataTable::onCellDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A double click on a tick is the tick's: it opens nothing.
    if (const DataTableColumnKind kind = kindAt(*m_model, index);
        kind == DataTableColumnKind::Menu || kind == DataTableColumnKind::Selection)
        return;
    // Copied as a tap's callback is (see onCellClicked).
    if (const RowCallback onDoubleTap = m_model->inputs().onRowDoubleTap)
        onDoubleTap(metric_query::Row(m_model->row(index.row())));
}

void TavroloDataTable::longPressRow(int row)
{
    // A press notes its row when it begins; by the time the timer fires the list may be shorter.
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (const RowCallback &onLongPress = m_model->inputs().onRowLongPress) {
        onLongPress(m_model->row(row));
        return;
    }
    std::optional<QPoint> position;
    // A phone leaves the position empty. Elsewhere the last press is used, or the table's top left
    // corner when there has been none, as can happen on a direct call.
    if (!isMobile())
        position = m_lastPointerDown.value_or(mapToGlobal(QPoint(0, 0)));
    runtime::fireAndForget(openRowMenu(row, position), rowMenuTaskLabel);
}

void TavroloDataTable::startLongPress(const QMouseEvent &press)
{
    m_longPressFired = false;
    // indexAt gives row -1 on the empty area, and then no timer starts.
    m_pressedRow = m_view->indexAt(press.position().toPoint()).row();
    if (m_pressedRow >= 0)
        m_longPress->start();
}

// Both arguments are taken by value, because a reference could dangle once the coroutine suspends.
// During either wait the table may be destroyed or get new inputs, so the id, row and builder are
// copied beforehand and self is tested after each wait.
QCoro::Task<void> TavroloDataTable::openRowMenu(int row, std::optional<QPoint> globalPosition)
{
    if (row < 0 || row >= m_model->rowCount() || !m_model->inputs().rowMenuBuilder)
        co_return;
    QPointer<TavroloDataTable> self(this);
    const auto id = m_model->rowId(row);
    const metric_query::Row rowValue = m_model->row(row);
    // The tint starts before the items are built, so it also covers a slow builder. A row without
    // an id gets its menu but no tint.
    if (id)
        m_model->setMenuRowId(id);
    // The copy keeps the callable, and whatever it captured, alive during the wait even if
    // setInputs replaces the original.
    const RowMenuBuilder builder = m_model->inputs().rowMenuBuilder;
    std::vector<kit::TavroloMenuItem> items = co_await builder(this, rowValue);
    if (!self)
        co_return;
    QWidget *overlay = kit::OverlayHost::of(self);
    // A row with nothing to do opens no menu.
    if (overlay && !items.empty()) {
        kit::ContextMenuOptions options{.isAction = true};
        if (globalPosition)
            options.position = menuPositionAt(overlay, *globalPosition);
        co_await kit::showTavroloContextMenu(self, std::move(items), options);
    }
    // Another row's menu may have taken the tint meanwhile: if this was row A and B's opened
    // since, the model holds B's id and has to keep it.
    if (self && id && self->m_model->menuRowId() == id)
        self->m_model->setMenuRowId(std::nullopt);
}

bool TavroloDataTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
        && m_model->inputs().selectionMode && m_view->currentIndex().isValid()) {
        toggleRow(m_view->currentIndex().row());
        return true;
    }
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    // A scroll bar that appears or goes can resize the viewport without resizing the table, so
    // resizeEvent alone would miss it.
    if (event->type() == QEvent::Resize)
        applyShape();
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_lastPointerDown = press->globalPosition().toPoint();
        if (press->button() == Qt::RightButton) {
            const QModelIndex index = m_view->indexAt(press->position().toPoint());
            if (index.isValid())
                runtime::fireAndForget(openRowMenu(index.row(), press->globalPosition().toPoint()),
                                       rowMenuTaskLabel);
            return true;
        }
        if (press->button() == Qt::LeftButton)
            startLongPress(*press);
    }
    if (event->type() == QEvent::MouseMove)
        showPointerOver(static_cast<QMouseEvent *>(event)->position().toPoint());
    // A held pointer may drift a little: 5 across and 3 down makes 8 and still counts as a long
    // press, 5 and 4 makes 9 and ends it.
    if (event->type() == QEvent::MouseMove && m_longPress->isActive() && m_lastPointerDown
        && (static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - *m_lastPointerDown)
                   .manhattanLength()
               > longPressSlop)
        m_longPress->stop();
    if (event->type() == QEvent::MouseButtonRelease) {
        m_longPress->stop();
        // The press already opened the menu: the release is no tap.
        if (std::exchange(m_longPressFired, false))
            return true;
    }
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QScrollBar *bar = m_view->verticalScrollBar();
        // The wheel's angle is positive when scrolling up while scroll bar values grow downwards,
        // so the sign is turned: a positive delta means down.
        const int delta = -wheel->angleDelta().y();
        const bool atEnd = (delta > 0 && bar->value() >= bar->maximum())
                           || (delta < 0 && bar->value() <= bar->minimum());
        // A table with nothing to scroll has equal minimum and maximum, so it passes on both
        // directions.
        if (atEnd && m_model->inputs().parentScroll) {
            forwardOverscroll(delta);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TavroloDataTable::forwardOverscroll(int delta)
{
    QScrollBar *parentBar = m_model->inputs().parentScroll->verticalScrollBar();
    // A wheel step of 120 asks for 40 pixels and a half step of 60 for 20; no value leaves the
    // parent where it is.
    const auto offset = forwardedParentOffset(
        parentBar->value(), parentBar->minimum(), parentBar->maximum(), delta / 120.0 * 40.0);
    if (offset)
        parentBar->setValue(qRound(*offset));
}

} // namespace tavrolo::content_widgets
