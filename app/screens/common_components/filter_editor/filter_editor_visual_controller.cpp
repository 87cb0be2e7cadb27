/*
 * Keeps the form state behind the visual filter editor and turns it into a filter. Choosing a
 * metric starts an asynchronous lookup of its values; the answer fills m_all, typing narrows that
 * to m_filtered, and paging exposes a prefix of it as m_shown. Changes are announced through
 * changed(), and valueTextReplaced() is added when the code, not the user, rewrote the text. A
 * ticket number ties each lookup to the metric it was started for, so late answers cannot fill the
 * lists of another metric.
 */
#include "screens/common_components/filter_editor/filter_editor_visual_controller.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_input_controller.h"
#include "screens/common_components/filter_editor/filter_suggestions.h"
#include "screens/common_components/filter_editor/filter_text_syntax.h"

#include <QRegularExpression>

namespace tavrolo::filter_editor {

using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;

FilterEditorVisualController::FilterEditorVisualController(
    FilterCreated onFilterCreated,
    FilterValueLookup valueLookup,
    std::optional<TavroloFilter> initialFilter,
    QObject *parent)
    : QObject(parent)
    , m_onFilterCreated(std::move(onFilterCreated))
    , m_valueLookup(std::move(valueLookup))
    , m_initial(std::move(initialFilter))
{
    // Signals emitted in here reach nobody, since no one can connect before the constructor
    // returns; a view has to read the getters once for its first state.
    populateFromFilter(m_initial);
}

bool FilterEditorVisualController::takesValueList() const
{
    return m_comparison == QuerableItemFilterComparison::Equal
           || m_comparison == QuerableItemFilterComparison::NotEqual;
}

// Looser than buildDraftFilter(): "abc" with MoreThan still passes here, and only
// validateAndCreateFilter() finds it unfit and sets m_error, which then makes this false until the
// next edit.
bool FilterEditorVisualController::canAddFilter() const
{
    return !m_metric.isEmpty() && !m_valueText.trimmed().isEmpty() && m_error.isEmpty();
}

QString FilterEditorVisualController::addTooltip() const
{
    return m_initial ? QStringLiteral("Update filter") : QStringLiteral("Add filter");
}

// With = or != the text is split into a list; with other comparisons it is one value that must
// read as a number or date. No usable value gives nullopt, never a filter without values.
std::optional<TavroloFilter> FilterEditorVisualController::buildDraftFilter() const
{
    const QString text = m_valueText.trimmed();
    if (m_metric.isEmpty() || text.isEmpty())
        return std::nullopt;
    ParsedFilterText parsed{.metric = m_metric, .comparison = m_comparison, .values = {}};
    if (takesValueList()) {
        parsed.values = splitValueList(text);
    } else if (isValidComparisonValue(text)) {
        parsed.values << text;
    }
    if (parsed.values.isEmpty())
        return std::nullopt;
    TavroloFilter filter = makeFilter(parsed);
    // An edited filter keeps its id, so the result can still be matched to the one it came from.
    if (m_initial)
        filter.id = m_initial->id;
    return filter;
}

// Compares ids, not contents. Going from filter A to A keeps what the user has typed, A to B
// refills the form, A to none clears it, and none to none leaves a draft alone.
void FilterEditorVisualController::setInitialFilter(const std::optional<TavroloFilter> &filter)
{
    const std::optional<TavroloFilter> previous = m_initial;
    m_initial = filter;
    if (previous && !filter)
        clearForm();
    else if (filter && (!previous || previous->id != filter->id))
        populateFromFilter(filter);
}

// Comparison and value restart with each choice, even when the same metric is picked again,
// because the old value belonged to the previous metric.
void FilterEditorVisualController::selectMetric(const QString &variable)
{
    m_metric = metric_query::kQueryableMetrics().contains(variable) ? variable : QString();
    m_comparison = QuerableItemFilterComparison::MoreThan;
    m_valueText.clear();
    m_error.clear();
    emit valueTextReplaced();
    if (!m_metric.isEmpty())
        loadSuggestions(m_metric);
    emit changed();
}

// Keeps the value text but drops the error, since text refused under one comparison can be valid
// under another.
void FilterEditorVisualController::selectComparison(QuerableItemFilterComparison comparison)
{
    m_comparison = comparison;
    m_error.clear();
    emit changed();
}

// Does not emit valueTextReplaced(): the field already shows this text, and the signal would push
// the caret to the end while the user types in the middle.
void FilterEditorVisualController::editValueText(const QString &text)
{
    m_valueText = text;
    m_error.clear();
    filterSuggestions(text);
    emit changed();
}

// Appends for = and !=, so "open" followed by a pick of "closed" becomes "open, closed"; for other
// comparisons the pick replaces the text.
void FilterEditorVisualController::selectSuggestion(const QString &value)
{
    const QString text = m_valueText.trimmed();
    m_valueText = takesValueList() && !text.isEmpty() ? text + QStringLiteral(", ") + value : value;
    m_highlight = -1;
    m_error.clear();
    emit valueTextReplaced();
    emit changed();
}

void FilterEditorVisualController::loadMoreSuggestions()
{
    if (!m_hasMore)
        return;
    showPages(m_pageCount + 1);
    emit changed();
}

// Returns whether the key was used, so that the caller can pass unused ones on. Enter counts as
// used even when it only produces an error.
bool FilterEditorVisualController::handleKey(FilterFieldKey key)
{
    const int count = int(m_shown.size());
    if (key == FilterFieldKey::Enter) {
        // With no valid highlight, Enter submits the form instead of picking a suggestion.
        if (m_highlight >= 0 && m_highlight < count)
            selectSuggestion(m_shown[m_highlight]);
        else
            validateAndCreateFilter();
        return true;
    }
    const std::optional<int> next = highlightAfterArrow(key, m_highlight, count);
    if (!next)
        return false;
    m_highlight = *next;
    emit changed();
    return true;
}

void FilterEditorVisualController::validateAndCreateFilter()
{
    if (const std::optional<TavroloFilter> draft = buildDraftFilter()) {
        if (m_onFilterCreated)
            m_onFilterCreated(*draft);
        // A new filter leaves an empty form for the next one; an edited filter stays in the form
        // until setInitialFilter() changes it.
        if (!m_initial)
            clearForm();
        return;
    }
    // Without a metric nothing happens and no error is shown, as the messages below concern only
    // the value.
    if (m_metric.isEmpty())
        return;
    if (m_valueText.trimmed().isEmpty())
        m_error = QStringLiteral("Value is required");
    else if (takesValueList())
        m_error = QStringLiteral("At least one value is required");
    else
        m_error = QStringLiteral("Value must be a number or date");
    emit changed();
}

// The date pattern wants the four-digit year last: 1.2.2024 and 31-12-2024 match it, 2024-12-31
// does not.
bool FilterEditorVisualController::isValidComparisonValue(const QString &text)
{
    static const QRegularExpression date(
        QStringLiteral(R"(^[0-9]{1,2}[.-][0-9]{1,2}[.-][0-9]{4}$)"));
    return readsAsDecimalNumber(text) || date.match(text).hasMatch();
}

void FilterEditorVisualController::populateFromFilter(const std::optional<TavroloFilter> &filter)
{
    if (!filter) {
        clearForm();
        return;
    }
    // A metric the catalogue no longer lists leaves the choice empty while comparison and value
    // are still filled in; no draft can be built until a metric is picked.
    m_metric =
        metric_query::kQueryableMetrics().contains(filter->metric) ? filter->metric : QString();
    // Must be set before the text is built, because takesValueList() reads it to decide between
    // the joined list and the first value alone.
    m_comparison = filter->comparison;
    const QStringList values = filterValueTexts(*filter);
    m_valueText = takesValueList() ? values.join(QStringLiteral(", ")) : values.value(0);
    m_error.clear();
    emit valueTextReplaced();
    if (!m_metric.isEmpty())
        loadSuggestions(m_metric);
    emit changed();
}

void FilterEditorVisualController::clearForm()
{
    m_metric.clear();
    m_comparison = QuerableItemFilterComparison::MoreThan;
    m_valueText.clear();
    m_all.clear();
    m_filtered.clear();
    m_shown.clear();
    m_hasMore = false;
    m_error.clear();
    // An answer still on its way belongs to the metric just cleared.
    ++m_lookupTicket;
    // The dropped answer will not reset this flag, so it has to happen here.
    m_loading = false;
    emit valueTextReplaced();
    emit changed();
}

void FilterEditorVisualController::loadSuggestions(const QString &variable)
{
    m_loading = true;
    // Raising the ticket outdates lookups still running: if metric A got ticket 4 and B gets 5,
    // A's answer finds 5 in m_lookupTicket and is ignored.
    runtime::fireAndForget(lookUpValues(this, m_valueLookup, variable, ++m_lookupTicket),
                           QStringLiteral("filter value suggestions"));
}

// Static with a guarded pointer, because the controller may be destroyed while the lookup is
// suspended; self must be checked again after the co_await before any member is touched.
QCoro::Task<void>
FilterEditorVisualController::lookUpValues(QPointer<FilterEditorVisualController> self,
                                           FilterValueLookup lookup,
                                           QString variable,
                                           quint64 ticket)
{
    const QStringList values = co_await lookUpValuesOrNothing(std::move(lookup), variable);
    // Only the newest lookup fills the lists; an older answer arriving later is dropped.
    if (!self || self->m_lookupTicket != ticket)
        co_return;
    self->m_loading = false;
    self->m_all = withoutDuplicates(values);
    self->m_filtered = self->m_all;
    self->showPages(0);
    emit self->changed();
}

// Matches anywhere in the value and ignores case, so "PEN" finds both "open" and "Pending"; empty
// text keeps every value.
void FilterEditorVisualController::filterSuggestions(const QString &text)
{
    const QString wanted = text.toLower();
    m_filtered.clear();
    for (const QString &value : m_all) {
        if (value.toLower().contains(wanted))
            m_filtered << value;
    }
    // The highlight is an index into m_shown, which is about to hold different values.
    m_highlight = -1;
    showPages(0);
}

// pageCount counts the pages beyond the first. With 120 matches, 0 shows 50, 1 shows 100, and 2
// shows all 120 and turns m_hasMore off. The list grows only at its end, so an existing highlight
// keeps pointing at the same value.
void FilterEditorVisualController::showPages(int pageCount)
{
    m_pageCount = pageCount;
    m_shown = m_filtered.mid(0, (pageCount + 1) * pageSize);
    m_hasMore = m_shown.size() < m_filtered.size();
}

} // namespace tavrolo::filter_editor
