/*
 * Turns typing, keys and taps in a filter field into changes of a filter list and hands the new
 * list to a callback. Each text change goes through setText(), which clears the highlight and
 * works out new suggestions; replaceText() adds textReplaced() for changes made by the editor
 * itself. Enter and the save button meet in commit(), where m_edited decides between replacing a
 * listed filter and adding one. List changes end in publish(). Value suggestions come from a
 * coroutine, and m_lookupTicket ties its answer to the text that asked for it.
 */
#include "screens/common_components/filter_editor/filter_input_controller.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_suggestions.h"
#include "screens/common_components/filter_editor/filter_text_syntax.h"

#include <algorithm>

namespace tavrolo::filter_editor {

using widget_spec::TavroloFilter;

std::optional<FilterFieldKey> filterFieldKeyFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Down:
        return FilterFieldKey::ArrowDown;
    case Qt::Key_Up:
        return FilterFieldKey::ArrowUp;
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter; both count as Enter.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FilterFieldKey::Enter;
    default:
        return std::nullopt;
    }
}

std::optional<int> highlightAfterArrow(FilterFieldKey arrow, int highlight, int count)
{
    if (count == 0)
        return std::nullopt;
    if (arrow == FilterFieldKey::ArrowDown)
        return (highlight + 1) % count;
    // No highlight is -1 and needs its own case: with 4 rows the wrapping formula would give (-1 -
    // 1 + 4) % 4 = 2, not the last row 3. From row 0 it gives 3 as wanted.
    return highlight < 0 ? count - 1 : (highlight - 1 + count) % count;
}

FilterInputController::FilterInputController(Filters initialFilters,
                                             FiltersChanged onFiltersChanged,
                                             FilterValueLookup valueLookup,
                                             QStringList variables,
                                             QObject *parent)
    : QObject(parent)
    , m_filters(std::move(initialFilters))
    , m_onFiltersChanged(std::move(onFiltersChanged))
    , m_valueLookup(std::move(valueLookup))
    , m_variables(variables.isEmpty() ? metric_query::kAllQueryableVariables()
                                      : std::move(variables))
{
    // The text is still empty here, so this fills the list with all of m_variables before the
    // first key press. No changed() is emitted.
    lookUpSuggestions();
}

bool FilterInputController::suggestsVariableNames() const
{
    return !containsFilterOperator(m_text);
}

bool FilterInputController::canSave() const
{
    return isValidFilter(m_text);
}

QString FilterInputController::saveTooltip() const
{
    return m_edited ? QStringLiteral("Update filter") : QStringLiteral("Save filter");
}

void FilterInputController::setText(const QString &text)
{
    m_text = text;
    // A value lookup may answer later and leaves the old lines in place until then, so the
    // highlight is cleared here and not only in setSuggestions().
    m_highlight = -1;
    lookUpSuggestions();
    emit changed();
}

bool FilterInputController::handleKey(FilterFieldKey key)
{
    // Enter counts as used even when onEnterPressed() does nothing; an arrow is unused when there
    // are no suggestions.
    if (key == FilterFieldKey::Enter) {
        onEnterPressed();
        return true;
    }
    const std::optional<int> next =
        highlightAfterArrow(key, m_highlight, int(m_suggestions.size()));
    if (!next)
        return false;
    m_highlight = *next;
    emit changed();
    return true;
}

void FilterInputController::onEnterPressed()
{
    const QString text = m_text.trimmed();
    const bool highlighted = m_highlight >= 0 && m_highlight < m_suggestions.size();
    // The order of the tests matters. A finished number comparison such as "training.distance > 5"
    // is committed even when a line is highlighted. Otherwise a highlighted value is only written
    // into the field, which clears the highlight, so a second Enter can commit the text if it is
    // valid.
    if (containsFilterOperator(text)) {
        if (splitAtFilterOperators(text).size() != 2)
            return;
        if (parseNumericComparison(text))
            commit(text);
        else if (highlighted)
            applySuggestionToInput(m_suggestions[m_highlight]);
        else if (isValidFilter(text))
            commit(text);
        return;
    }
    if (!highlighted)
        return;
    const QString suggestion = m_suggestions[m_highlight];
    // An operator is added to the typed field, while a variable name replaces the typed part:
    // "train" becomes "training.type ". The space at the end makes the next lookup offer the
    // operators.
    if (filterTextOperators().contains(suggestion))
        replaceText(text + QLatin1Char(' ') + suggestion + QLatin1Char(' '));
    else
        replaceText(suggestion + QLatin1Char(' '));
}

void FilterInputController::selectText()
{
    commit(m_text);
    // publish() inside commit() emits changed() while the input still counts as open, so the
    // signal is repeated once the flag is cleared.
    m_mobileInputOpen = false;
    emit changed();
}

void FilterInputController::chooseSuggestion(const QString &suggestion)
{
    if (filterTextOperators().contains(suggestion)) {
        QString head = m_text;
        // Trailing space is cut so that "training.type " becomes "training.type = " with single
        // spaces.
        while (!head.isEmpty() && head.back().isSpace())
            head.chop(1);
        replaceText(head + QLatin1Char(' ') + suggestion + QLatin1Char(' '));
    } else if (containsFilterOperator(m_text)) {
        applySuggestionToInput(suggestion);
    } else {
        replaceText(suggestion + QLatin1Char(' '));
    }
}

void FilterInputController::editFilter(const TavroloFilter &filter)
{
    // Set before the text is replaced, because replaceText() emits changed() and listeners then
    // read editedFilter(). From here on commit() updates this filter instead of adding one.
    m_edited = filter;
    m_mobileInputOpen = true;
    if (m_textMode) {
        replaceText(filterToText(filter));
        emit focusRequested();
    }
    emit changed();
}

void FilterInputController::removeFilter(const QString &id)
{
    std::erase_if(m_filters, [&id](const TavroloFilter &filter) { return filter.id == id; });
    // Editing must end with the filter: otherwise the next commit would go to updateFilter(), find
    // no entry with this id and clear the text without storing it.
    if (m_edited && m_edited->id == id) {
        m_edited.reset();
        replaceText(QString());
    }
    publish();
}

void FilterInputController::toggleFilterMode(const std::optional<TavroloFilter> &visualDraft)
{
    m_textMode = !m_textMode;
    // Going to visual mode only flips the flag; the text and the edited filter stay as they are.
    if (m_textMode) {
        const std::optional<TavroloFilter> shown = visualDraft ? visualDraft : m_edited;
        if (!shown) {
            replaceText(QString());
        } else {
            const bool listed = std::any_of(
                m_filters.begin(), m_filters.end(), [&shown](const TavroloFilter &filter) {
                    return filter.id == shown->id;
                });
            // A draft whose id is not in the list must not count as edited, so that committing its
            // text adds it as a new filter.
            m_edited = listed ? shown : std::nullopt;
            replaceText(filterToText(*shown));
        }
    }
    emit changed();
}

void FilterInputController::handleVisualFilterCreated(const TavroloFilter &filter)
{
    if (!m_edited) {
        m_filters.push_back(filter);
    } else {
        for (TavroloFilter &listed : m_filters) {
            // The entry is found by the edited filter's id but takes over the new filter's own id,
            // unlike in updateFilter().
            if (listed.id == m_edited->id)
                listed = filter;
        }
        m_edited.reset();
    }
    m_mobileInputOpen = false;
    publish();
}

void FilterInputController::applySavedFilters(const Filters &saved)
{
    for (const TavroloFilter &filter : saved)
        m_filters.push_back(
            filter.copyWith([](TavroloFilter &copy) { copy.id = common::generateUuidV1(); }));
    // Publishing once after the loop gives the callback a single call with the complete list.
    publish();
}

void FilterInputController::toggleMobileInput()
{
    m_mobileInputOpen = !m_mobileInputOpen;
    m_edited.reset();
    replaceText(QString());
    emit changed();
}

void FilterInputController::commit(const QString &text)
{
    if (m_edited)
        updateFilter(text);
    else
        addFilter(text);
}

// A text that does not parse stays in the field and the list is not published, but the focus is
// released in both cases.
void FilterInputController::addFilter(const QString &text)
{
    if (const std::optional<ParsedFilterText> parsed = parseFilterText(text)) {
        m_filters.push_back(makeFilter(*parsed));
        replaceText(QString());
        publish();
    }
    emit focusReleased();
}

// Requires m_edited to be set, which commit() checks. If the text does not parse, both the text
// and the edited filter are kept.
void FilterInputController::updateFilter(const QString &text)
{
    if (const std::optional<ParsedFilterText> parsed = parseFilterText(text)) {
        TavroloFilter updated = makeFilter(*parsed);
        // makeFilter() gives a new id, so the old one is copied over to find the entry and keep
        // its identity and place in the list. This must happen before m_edited is reset.
        updated.id = m_edited->id;
        for (TavroloFilter &listed : m_filters) {
            if (listed.id == updated.id)
                listed = updated;
        }
        m_edited.reset();
        replaceText(QString());
        publish();
    }
    emit focusReleased();
}

void FilterInputController::replaceText(const QString &text)
{
    setText(text);
    emit textReplaced();
}

void FilterInputController::applySuggestionToInput(const QString &suggestion)
{
    replaceText(applyFilterValueSuggestion(m_text, suggestion));
}

void FilterInputController::publish()
{
    emit changed();
    // Calling an empty std::function would throw, so a controller without a callback skips this
    // step.
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
}

void FilterInputController::lookUpSuggestions()
{
    // Every lookup takes a ticket; only the newest one may fill the list.
    const quint64 ticket = ++m_lookupTicket;
    const SuggestionRequest request = suggestionRequestFor(m_text);
    // The cases that fill the list at once leave changed() to setText(); lookUpValues() emits it
    // itself because it may finish after setText() has returned.
    switch (request.kind) {
    case SuggestionRequest::Kind::MetricNames:
        m_currentMetric.clear();
        setSuggestions(matchingVariableNames(m_text, m_variables));
        return;
    case SuggestionRequest::Kind::Operators:
        m_currentMetric.clear();
        setSuggestions(filterTextOperators());
        return;
    case SuggestionRequest::Kind::Nothing:
        setSuggestions({});
        return;
    case SuggestionRequest::Kind::Values:
        m_currentMetric = request.metric;
        runtime::fireAndForget(lookUpValues(this, m_valueLookup, request.metric, ticket),
                               QStringLiteral("filter value suggestions"));
        return;
    }
}

// Static, with all parameters taken by value, because the coroutine may outlive both the call and
// the controller; references could dangle after the wait.
QCoro::Task<void> FilterInputController::lookUpValues(QPointer<FilterInputController> self,
                                                      FilterValueLookup lookup,
                                                      QString metric,
                                                      quint64 ticket)
{
    const QStringList values = co_await lookUpValuesOrNothing(std::move(lookup), metric);
    // The controller may be gone after the wait, so self is tested before its ticket is read.
    if (!self || self->m_lookupTicket != ticket)
        co_return;
    self->setSuggestions(withoutDuplicates(values));
    emit self->changed();
}

void FilterInputController::setSuggestions(const QStringList &suggestions)
{
    m_suggestions = shownSuggestions(suggestions);
    // The index belonged to the old lines, and late values can arrive after an arrow key has moved
    // it.
    m_highlight = -1;
}

} // namespace tavrolo::filter_editor
