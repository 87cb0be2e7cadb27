/*
 * Shows a chart's series as a column of row widgets and keeps them in step with the host's inputs.
 * Data goes down through setInputs and sync, which gives each row its part of the inputs; edits
 * come back through callbacks tied to a row id. The list does not edit its own series: it reports,
 * and a change shows once the host calls setInputs. Ids from seriesRowIds link widgets, callbacks
 * and series, so sync and seriesOf must derive them the same way.
 */
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"

#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

/// The 10-px strip with the divider line between two rows.
class RowDivider final : public QWidget
{
public:
    explicit RowDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(10);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
        // A pen 1 wide centred on 5.5 covers the span from 5 to 6, one whole pixel row at a scale
        // of 1.
        painter.drawLine(QPointF(0, 5.5), QPointF(width(), 5.5));
    }
};

} // namespace

GraphVariableList::GraphVariableList(GraphVariableListInputs inputs,
                                     GraphVariableListCallbacks callbacks,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
    , m_registry(registry)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("graphVariableList"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch is added before the first sync, which inserts the rows ahead of it at 0, 1, 2.
    // It stays last and takes the spare height, so the rows sit at the top.
    m_column->addStretch(1);
    sync();
}

GraphVariableList::~GraphVariableList() = default;

void GraphVariableList::setInputs(GraphVariableListInputs inputs)
{
    m_inputs = std::move(inputs);
    sync();
}

VariableSelectorLayoutType GraphVariableList::layoutType() const
{
    return listLayoutType(m_width);
}

// The pointer goes into m_inputs.variables and holds only until the next setInputs; null means
// that no series has the id any more.
const TavroloVariable *GraphVariableList::seriesOf(const QString &id) const
{
    const auto ids = seriesRowIds(m_inputs.variables);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id)
            return &m_inputs.variables[i];
    }
    return nullptr;
}

// Called once per row, at its creation. The callbacks hold the id and not the series, so they
// still fit after setInputs has replaced the whole list, and they do nothing once the list is
// destroyed or the id has no series.
GraphDataSelectorCallbacks GraphVariableList::rowCallbacks(const QString &id)
{
    const QPointer<GraphVariableList> self(this);
    // Each report reads the list as it is at the time of the call.
    auto withSeries = [self, id](auto &&use) {
        if (!self)
            return;
        if (const TavroloVariable *series = self->seriesOf(id))
            use(*self, *series);
    };
    return {
        .onChanged =
            [withSeries](const TavroloVariable &changed) {
                withSeries([&](GraphVariableList &list, const TavroloVariable &) {
                    // The id only confirms that the row still has a series; the key of the changed
                    // series decides which entries are replaced. The callable is copied first, so
                    // it outlives the call even if the list is deleted during it.
                    if (const auto report = list.m_callbacks.onVariablesChanged)
                        report(replaceByKey(list.m_inputs.variables, changed));
                });
            },
        .onRemove =
            [withSeries](const TavroloVariable &) {
                withSeries([](GraphVariableList &list, const TavroloVariable &series) {
                    if (const auto report = list.m_callbacks.onVariablesChanged)
                        report(removeByKey(list.m_inputs.variables, series.key));
                });
            },
        .onDuplicate =
            [withSeries](const TavroloVariable &) {
                withSeries([](GraphVariableList &list, const TavroloVariable &series) {
                    if (const auto copy = list.m_callbacks.onCopyVariable)
                        copy(series);
                });
            },
        .onMoveUp =
            [withSeries] {
                withSeries([](GraphVariableList &list, const TavroloVariable &series) {
                    if (const auto move = list.m_callbacks.onMoveUp)
                        move(series);
                });
            },
        .onMoveDown =
            [withSeries] {
                withSeries([](GraphVariableList &list, const TavroloVariable &series) {
                    if (const auto move = list.m_callbacks.onMoveDown)
                        move(series);
                });
            },
        .onClearTimeRange =
            [withSeries] {
                withSeries([](GraphVariableList &list, const TavroloVariable &series) {
                    if (const auto clear = list.m_callbacks.onClearVariableTimeRange)
                        clear(series.key);
                });
            },
    };
}

// Reuses the row widget of each id that remains, creates rows for new ids and drops the rest.
// Matched slots leave m_slots for kept, so what is left in m_slots belongs to series that went.
// When A, B, C becomes C, A, D, the widgets of C and A are kept, D is created and B is dropped.
void GraphVariableList::sync()
{
    const auto layout = layoutType();
    const auto ids = seriesRowIds(m_inputs.variables);
    std::map<QString, Slot> kept;
    std::vector<Slot> order;
    order.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const TavroloVariable &series = m_inputs.variables[i];
        GraphDataSelectorInputs inputs{
            .variable = series,
            .graphConfiguration = m_inputs.configuration,
            .coordinatesType = m_inputs.configuration.coordinatesType,
            .layoutType = layout,
            .isSubRangeVariable = false,
            .color = series.color,
            .limits = series.limits,
            .otherVariables = otherVariables(m_inputs.variables, series.key),
            .globalTimeRange = m_inputs.globalTimeRange,
            .globalFilters = m_inputs.globalFilters,
            .variableData = rowsForMetric(m_inputs.variablesWithData, series.metric)};
        Slot slot;
        if (const auto found = m_slots.find(ids[i]); found != m_slots.end()) {
            slot = found->second;
            m_slots.erase(found);
            // The callbacks are not passed again: they find the series by id, and the id is
            // unchanged.
            slot.row->setInputs(std::move(inputs));
        } else {
            slot.box = new QWidget(this);
            auto *column = new QVBoxLayout(slot.box);
            column->setContentsMargins(8, 8, 8, 0);
            column->setSpacing(10);
            slot.row = new GraphDataSelector(
                std::move(inputs), rowCallbacks(ids[i]), m_registry, slot.box);
            column->addWidget(slot.row);
            column->addWidget(new RowDivider(slot.box));
        }
        kept.emplace(ids[i], slot);
        order.push_back(slot);
    }
    // Rows of series that went: deleted later, one of them may be reporting right now.
    for (auto &[id, slot] : m_slots) {
        m_column->removeWidget(slot.box);
        slot.box->hide();
        slot.box->deleteLater();
    }
    m_slots = std::move(kept);
    // Slots compare by their widget pointers, so the layout is left alone when the same rows stand
    // in the same order.
    if (order != m_order) {
        for (const Slot &slot : m_order) {
            // Slots missing from the new order already left the layout above. The remaining ones
            // are taken out here, so that the inserts below count from an empty start.
            if (std::find(order.begin(), order.end(), slot) != order.end())
                m_column->removeWidget(slot.box);
        }
        for (std::size_t i = 0; i < order.size(); ++i)
            m_column->insertWidget(static_cast<int>(i), order[i].box);
        m_order = std::move(order);
    }
}

std::vector<GraphDataSelector *> GraphVariableList::rows() const
{
    std::vector<GraphDataSelector *> rows;
    rows.reserve(m_order.size());
    for (const Slot &slot : m_order)
        rows.push_back(slot.row);
    return rows;
}

void GraphVariableList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout type is compared before and after the new width, so sync runs only when a limit
    // is crossed: 1000 to 950 stays desktop, while 950 to 880 turns compact and updates the rows.
    const auto before = layoutType();
    m_width = event->size().width();
    if (layoutType() != before)
        sync();
}

} // namespace tavrolo::graph
