/*
 * Shows one series of the graph editors in a desktop, compact or mobile layout and, when the
 * series is composite, a row of the same class for each child. Data runs in a loop: sync() pushes
 * the inputs into the color, the chosen layout and the child rows, and an edit leaves as a changed
 * series through report(), with the row's own inputs left as they are. A child's edit is first
 * turned into a changed parent, which the parent row reports, so nested edits climb row by row.
 * Layouts are built on first use and afterwards only hidden, so switching back finds them again.
 */
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"

#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/child_rows.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_desktop.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_mobile.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "ui_kit/kit/size_reveal.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

// The ids must line up with the children by index: syncChildRows() pairs ids[i] with children[i],
// and childIndex() uses a position in this list as the child's index. They also key the map of
// rows, so each id has to stand for one child.
std::vector<QString> childRowIds(const std::vector<TavroloVariable> &children)
{
    return seriesRowIds(children);
}

} // namespace

GraphDataSelector::GraphDataSelector(GraphDataSelectorInputs inputs,
                                     GraphDataSelectorCallbacks callbacks,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent)
    : SeriesRow(std::move(inputs), std::move(callbacks), registry, parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("graphDataSelector"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // The choices are built anew when the catalogue or the custom metrics change.
    followMetricCatalogue(registry, this, [this] { sync(); });
    followCustomMetrics(registry, this, [this] { sync(); });
    sync();
}

// Defined here because the header only declares Desktop, and the unique_ptr needs the complete
// type to delete it.
GraphDataSelector::~GraphDataSelector() = default;

void GraphDataSelector::sync()
{
    m_color->setInputColor(m_inputs.color);
    syncLayout();
    syncChildRows();
}

bool GraphDataSelector::isCompositeParent() const
{
    return graph::isCompositeParent(m_inputs.variable, m_inputs.isSubRangeVariable);
}

// The inner layout's changes go through this row's report(), while the other callbacks are handed
// on as copies of what the row holds at this moment. The QPointer turns null when the row is
// destroyed, so a late change is dropped.
GraphDataSelectorCallbacks GraphDataSelector::forwardedCallbacks()
{
    const QPointer<GraphDataSelector> self(this);
    return {.onChanged =
                [self](const TavroloVariable &series) {
                    if (self)
                        self->report(series);
                },
            .onRemove = m_callbacks.onRemove,
            .onDuplicate = m_callbacks.onDuplicate,
            .onMoveUp = m_callbacks.onMoveUp,
            .onMoveDown = m_callbacks.onMoveDown,
            .onClearTimeRange = m_callbacks.onClearTimeRange};
}

void GraphDataSelector::syncLayout()
{
    // Desktop and Mobile finish inside the switch; Compact breaks out to the code below it.
    switch (m_inputs.layoutType) {
    case VariableSelectorLayoutType::Desktop:
        if (!m_desktop)
            buildDesktop();
        m_desktop->root->show();
        if (m_compact)
            m_compact->hide();
        if (m_mobile)
            m_mobile->hide();
        syncDesktop();
        return;
    case VariableSelectorLayoutType::Mobile:
        syncMobile();
        return;
    case VariableSelectorLayoutType::Compact:
        break;
    }
    // Three cases: no card yet, a card with the same inputs, and a card with new ones. Same inputs
    // occur when the metric catalogue or the custom metrics trigger sync() without any change to
    // the series.
    if (!m_compact) {
        m_compact =
            new GraphVariableSelectorCompact(m_inputs, forwardedCallbacks(), m_registry, this);
        // Index 0 keeps the layout above the child header and column, which may already be in the
        // column when the layout type changes.
        m_column->insertWidget(0, m_compact);
    } else if (m_compact->inputs() == m_inputs) {
        // The metric choices may have changed.
        m_compact->sync();
    } else {
        m_compact->setInputs(m_inputs);
    }
    m_compact->show();
    if (m_desktop)
        m_desktop->root->hide();
    if (m_mobile)
        m_mobile->hide();
}

void GraphDataSelector::syncMobile()
{
    if (!m_mobile) {
        m_mobile =
            new GraphDataSelectorMobileLayout(m_inputs, forwardedCallbacks(), m_registry, this);
        m_column->insertWidget(0, m_mobile);
    } else {
        m_mobile->setInputs(m_inputs);
    }
    m_mobile->show();
    if (m_desktop)
        m_desktop->root->hide();
    if (m_compact)
        m_compact->hide();
}

GraphDataSelectorMobileLayout *GraphDataSelector::mobileRow() const
{
    // isHidden() looks at the row's own hidden state, so the row is returned even while its window
    // is not on screen yet; isVisible() would be false then.
    if (!m_mobile || m_mobile->isHidden())
        return nullptr;
    return m_mobile;
}

bool GraphDataSelector::detailsShown() const
{
    return m_details.detailsShown;
}

void GraphDataSelector::toggleDetails()
{
    m_details.detailsShown = !m_details.detailsShown;
    if (m_desktop)
        syncDesktopPrimary();
}

void GraphDataSelector::chooseMetric(const TavroloQuerableMetric &metric)
{
    report(seriesWithThemedMetric(m_inputs.variable, metric, m_registry));
}

// A series with an own range only asks the host to clear it. Without a clear callback nothing
// happens, and no new range is started either.
void GraphDataSelector::toggleOwnTimeRange()
{
    if (m_inputs.variable.timeRange) {
        // The callback is copied first, so the function being run stays alive even if the call
        // replaces the row's callbacks or destroys the row.
        if (const auto onClear = m_callbacks.onClearTimeRange)
            onClear();
        return;
    }
    startOwnTimeRange();
}

SeriesColorSwatch *GraphDataSelector::colorSwatch() const
{
    return m_desktop ? m_desktop->swatch : nullptr;
}

ArgbColor GraphDataSelector::shownColor() const
{
    return m_color->shownColor();
}

GraphVariableSelectorCompact *GraphDataSelector::compactCard() const
{
    if (!m_compact || m_compact->isHidden())
        return nullptr;
    return m_compact;
}

// Reports nothing when child_edits::add() gives no result. The new row appears once the changed
// series comes back as inputs.
void GraphDataSelector::addChild()
{
    if (auto next =
            child_edits::add(m_inputs.variable, newSeriesKey(), createRandomColorWithOpacity()))
        report(*next);
}

// Walks the children's ids because the map is sorted by id: for children "b", "a" the map would
// give a, b, while this returns b, a. An id without a row is skipped.
std::vector<GraphDataSelector *> GraphDataSelector::childRows() const
{
    std::vector<GraphDataSelector *> rows;
    for (const QString &id : childRowIds(m_inputs.variable.children)) {
        if (const auto found = m_children.find(id); found != m_children.end())
            rows.push_back(found->second);
    }
    return rows;
}

QString GraphDataSelector::childHeaderText() const
{
    return m_childHeader && !m_childHeader->isHidden() ? m_childHeader->text() : QString();
}

bool GraphDataSelector::showsAddChildButton() const
{
    return m_childHeader && !m_childHeader->isHidden() && m_childHeader->showsAddButton();
}

std::optional<std::size_t> GraphDataSelector::childIndex(const QString &childKey) const
{
    const auto ids = childRowIds(m_inputs.variable.children);
    const auto found = std::find(ids.begin(), ids.end(), childKey);
    if (found == ids.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin());
}

// The callbacks are bound to the child's id, not its index, because a reused row keeps the
// callbacks it was created with. If child "b" moves from index 1 to 0, its next edit looks up 0.
// An edit for a child that has gone is dropped.
GraphDataSelectorCallbacks GraphDataSelector::childCallbacks(const QString &childKey)
{
    const QPointer<GraphDataSelector> self(this);
    // Each edit finds the child by its row id at the time of the call: children move.
    auto edit = [self, childKey](auto &&change) {
        if (!self)
            return;
        if (const auto index = self->childIndex(childKey))
            self->report(change(self->m_inputs.variable, *index));
    };
    return {
        .onChanged =
            [edit](const TavroloVariable &series) {
                edit([&](const auto &parent, std::size_t i) {
                    return child_edits::replace(parent, i, series);
                });
            },
        .onRemove =
            [edit](const TavroloVariable &) {
                edit([](const auto &parent, std::size_t i) {
                    return child_edits::remove(parent, i);
                });
            },
        .onDuplicate =
            [edit](const TavroloVariable &series) {
                // Duplicates the series the row hands over, not the parent's stored child. The
                // index goes unused, but the child must still be found for the edit to run.
                edit([&](const auto &parent, std::size_t) {
                    return child_edits::duplicate(
                        parent, series, newSeriesKey(), createRandomColorWithOpacity());
                });
            },
        .onMoveUp =
            [edit] {
                edit([](const auto &parent, std::size_t i) {
                    return child_edits::moveUp(parent, i);
                });
            },
        .onMoveDown =
            [edit] {
                edit([](const auto &parent, std::size_t i) {
                    return child_edits::moveDown(parent, i);
                });
            },
        .onClearTimeRange =
            [edit] {
                edit([](const auto &parent, std::size_t i) {
                    return child_edits::clearTimeRange(parent, i);
                });
            },
    };
}

// Matches rows to children by id, so a child that moves or changes keeps its widget and only gets
// new inputs.
void GraphDataSelector::syncChildRows()
{
    const auto &parent = m_inputs.variable;
    const bool composite = parent.isComposite();
    if (composite && !m_childColumn) {
        const QPointer<GraphDataSelector> self(this);
        m_childHeader = new ChildRowsHeader(
            [self] {
                if (self)
                    self->addChild();
            },
            this);
        m_childColumn = new ChildRowsColumn(this);
        m_column->addWidget(m_childHeader);
        m_column->addWidget(m_childColumn);
    }
    // A composite that is itself a child shows its rows without the header, and so without the add
    // button.
    if (m_childHeader) {
        m_childHeader->setVisible(composite && !m_inputs.isSubRangeVariable);
        m_childHeader->sync(
            graph::childHeaderText(parent), addChildTooltip(parent), canAddChild(parent));
        m_childColumn->setVisible(composite);
    }
    // A series that is no longer composite gets an empty list, which leaves all its old rows to be
    // removed below.
    const auto ids = composite ? childRowIds(parent.children) : std::vector<QString>{};
    std::map<QString, GraphDataSelector *> kept;
    std::vector<QWidget *> ordered;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const TavroloVariable &child = parent.children[i];
        GraphDataSelectorInputs inputs{.variable = child,
                                       .graphConfiguration = m_inputs.graphConfiguration,
                                       .coordinatesType = m_inputs.coordinatesType,
                                       .layoutType = m_inputs.layoutType,
                                       .isSubRangeVariable = true,
                                       .color = child.color,
                                       .limits = m_inputs.limits,
                                       .otherVariables = m_inputs.otherVariables};
        GraphDataSelector *row = nullptr;
        if (const auto found = m_children.find(ids[i]); found != m_children.end()) {
            row = found->second;
            // Taking the row out marks it as still in use; whatever remains in m_children after
            // the loop has no child any more. With rows a, b, c and new ids c, a, only b remains,
            // and the order shown is c, a.
            m_children.erase(found);
            row->setInputs(std::move(inputs));
        } else {
            row = new GraphDataSelector(
                std::move(inputs), childCallbacks(ids[i]), m_registry, m_childColumn);
        }
        kept.emplace(ids[i], row);
        ordered.push_back(row);
    }
    // Rows of children that went: deleted later, one of them may be reporting right now.
    for (auto &[id, row] : m_children) {
        // Hidden at once, since deleteLater() waits for the event loop and the row would otherwise
        // stay on screen until then.
        row->hide();
        row->deleteLater();
    }
    m_children = std::move(kept);
    if (m_childColumn)
        m_childColumn->setRows(ordered);
}

// In the desktop layout the width can open or close the detail groups; other layouts ignore it.
void GraphDataSelector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_inputs.layoutType != VariableSelectorLayoutType::Desktop || !m_desktop)
        return;
    // Both values are taken before applyWidth(), because the checks below need the state from
    // before this resize.
    const bool before = m_details.detailsShown;
    const bool firstPass = !m_details.lastWidth.has_value();
    m_details.applyWidth(width());
    if (before == m_details.detailsShown)
        return;
    // The row opens in its state; only later changes animate.
    if (firstPass)
        m_desktop->details->setRevealed(m_details.detailsShown, false);
    syncDesktopPrimary();
}

} // namespace tavrolo::graph
