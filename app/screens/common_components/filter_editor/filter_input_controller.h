#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "screens/common_components/filter_editor/filter_value_lookup.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::filter_editor {

/// The keys the filter field reacts to while it has the focus.
enum class FilterFieldKey { ArrowDown, ArrowUp, Enter };

/// The field key of a Qt key code, or none for keys the field handles itself.
[[nodiscard]] std::optional<FilterFieldKey> filterFieldKeyFor(int qtKey);

/// The highlighted row of `count` suggestions after an arrow key, wrapping round at either end
/// (up from none is the last); none for an empty list, where the key does nothing.
[[nodiscard]] std::optional<int>
highlightAfterArrow(FilterFieldKey arrow, int highlight, int count);

/// The state of the filter editor: its own filter list, the text mode's field and
/// suggestions, the edited filter and the mode. The view shows it and forwards the user's acts.
class FilterInputController final : public QObject
{
    Q_OBJECT

public:
    using Filters = std::vector<widget_spec::TavroloFilter>;
    using FiltersChanged = std::function<void(const Filters &)>;

    /// variables: the names offered while the text has no operator (all queryable variables
    /// when empty).
    FilterInputController(Filters initialFilters,
                          FiltersChanged onFiltersChanged,
                          FilterValueLookup valueLookup,
                          QStringList variables = {},
                          QObject *parent = nullptr);

    [[nodiscard]] const Filters &filters() const { return m_filters; }

    [[nodiscard]] bool isTextMode() const { return m_textMode; }

    [[nodiscard]] const std::optional<widget_spec::TavroloFilter> &editedFilter() const
    {
        return m_edited;
    }

    [[nodiscard]] const QString &text() const { return m_text; }

    /// The suggestion lines, without the text "null".
    [[nodiscard]] const QStringList &suggestions() const { return m_suggestions; }

    [[nodiscard]] int highlightedIndex() const { return m_highlight; }

    /// True while the lines are variable names (coloured by their domain).
    [[nodiscard]] bool suggestsVariableNames() const;

    [[nodiscard]] bool isMobileInputOpen() const { return m_mobileInputOpen; }

    /// The save button shows only for a text that passes the syntax check.
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] QString saveTooltip() const;

    /// Every change of the field's text, by the user or by the editor.
    void setText(const QString &text);
    /// Returns true when the key was used.
    bool handleKey(FilterFieldKey key);
    void onEnterPressed();
    /// The save button: commits the field's text.
    void selectText();
    /// A tap on a suggestion line.
    void chooseSuggestion(const QString &suggestion);
    void editFilter(const widget_spec::TavroloFilter &filter);
    void removeFilter(const QString &id);
    /// visualDraft: the visual editor's draft when leaving visual mode.
    void toggleFilterMode(const std::optional<widget_spec::TavroloFilter> &visualDraft = {});
    void handleVisualFilterCreated(const widget_spec::TavroloFilter &filter);
    /// Appends a saved set, each filter under a new id so copies of one set stay apart.
    void applySavedFilters(const Filters &saved);
    /// The mobile "Add" chip: toggles the input section, ends editing and clears the field.
    void toggleMobileInput();

signals:
    /// Anything shown changed.
    void changed();
    /// The editor replaced the field's text: the caret goes to the end, the field keeps focus.
    void textReplaced();
    void focusRequested();
    void focusReleased();

private:
    void addFilter(const QString &text);
    void updateFilter(const QString &text);
    void commit(const QString &text);
    void replaceText(const QString &text);
    void applySuggestionToInput(const QString &suggestion);
    void endEditing();
    void publish();
    void lookUpSuggestions();
    void setSuggestions(const QStringList &suggestions);
    static QCoro::Task<void> lookUpValues(QPointer<FilterInputController> self,
                                          FilterValueLookup lookup,
                                          QString metric,
                                          quint64 ticket);

    Filters m_filters;
    FiltersChanged m_onFiltersChanged;
    FilterValueLookup m_valueLookup;
    QStringList m_variables;
    bool m_textMode = true;
    std::optional<widget_spec::TavroloFilter> m_edited;
    QString m_text;
    QStringList m_suggestions;
    int m_highlight = -1;
    QString m_currentMetric;
    bool m_mobileInputOpen = false;
    quint64 m_lookupTicket = 0;
};

} // namespace tavrolo::filter_editor
