#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "screens/common_components/filter_editor/filter_value_lookup.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrolo::filter_editor {

enum class FilterFieldKey;

/// The visual filter editor's form: metric, comparison and value with paged suggestions of
/// the metric's distinct values.
class FilterEditorVisualController final : public QObject
{
    Q_OBJECT

public:
    using FilterCreated = std::function<void(const widget_spec::TavroloFilter &)>;
    static constexpr int pageSize = 50;

    FilterEditorVisualController(FilterCreated onFilterCreated,
                                 FilterValueLookup valueLookup,
                                 std::optional<widget_spec::TavroloFilter> initialFilter = {},
                                 QObject *parent = nullptr);

    /// The chosen metric's variable; empty while none is chosen.
    [[nodiscard]] const QString &metric() const { return m_metric; }

    [[nodiscard]] widget_spec::QuerableItemFilterComparison comparison() const
    {
        return m_comparison;
    }

    [[nodiscard]] const QString &valueText() const { return m_valueText; }

    [[nodiscard]] const QStringList &shownValues() const { return m_shown; }

    [[nodiscard]] bool hasMore() const { return m_hasMore; }

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] int highlightedIndex() const { return m_highlight; }

    [[nodiscard]] const QString &errorText() const { return m_error; }

    [[nodiscard]] bool takesValueList() const;
    [[nodiscard]] bool canAddFilter() const;
    [[nodiscard]] QString addTooltip() const;
    [[nodiscard]] std::optional<widget_spec::TavroloFilter> buildDraftFilter() const;

    /// The owner passes the edited filter again; the same id does not refill the form.
    void setInitialFilter(const std::optional<widget_spec::TavroloFilter> &filter);
    /// A variable of the catalogue; others leave the metric empty.
    void selectMetric(const QString &variable);
    void selectComparison(widget_spec::QuerableItemFilterComparison comparison);
    /// The user's edit of the value field.
    void editValueText(const QString &text);
    void selectSuggestion(const QString &value);
    void loadMoreSuggestions();
    bool handleKey(FilterFieldKey key);
    void validateAndCreateFilter();

    /// A number, or a day-month-year date with dots or hyphens.
    [[nodiscard]] static bool isValidComparisonValue(const QString &text);

signals:
    void changed();
    /// The editor replaced the value text: caret to the end, the field takes the focus.
    void valueTextReplaced();

private:
    void populateFromFilter(const std::optional<widget_spec::TavroloFilter> &filter);
    void clearForm();
    void loadSuggestions(const QString &variable);
    void filterSuggestions(const QString &text);
    void showPages(int pageCount);
    static QCoro::Task<void> lookUpValues(QPointer<FilterEditorVisualController> self,
                                          FilterValueLookup lookup,
                                          QString variable,
                                          quint64 ticket);

    FilterCreated m_onFilterCreated;
    FilterValueLookup m_valueLookup;
    std::optional<widget_spec::TavroloFilter> m_initial;
    QString m_metric;
    widget_spec::QuerableItemFilterComparison m_comparison =
        widget_spec::QuerableItemFilterComparison::MoreThan;
    QString m_valueText;
    QStringList m_all;
    QStringList m_filtered;
    QStringList m_shown;
    int m_pageCount = 0;
    bool m_hasMore = false;
    bool m_loading = false;
    int m_highlight = -1;
    QString m_error;
    quint64 m_lookupTicket = 0;
};

} // namespace tavrolo::filter_editor
