#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace tavrolo::query_widgets::internal {

using SpecReport = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

/// What a widget editor's state reports through: the editor's header (its member) takes the new
/// definition, then onChanged hears of it; nothing once the editor is gone.
[[nodiscard]] SpecReport
headerThenOwner(QObject *editor,
                const std::unique_ptr<filter_editor::WidgetHeaderEditorState> &header,
                SpecReport onChanged);

/// What the header of an editor whose state reports every change itself hands its change to:
/// the state (the editor's member) takes it as its own edit while the editor lives.
template<typename State>
[[nodiscard]] SpecReport headerIntoState(QObject *editor, const std::unique_ptr<State> &state)
{
    return
        [self = QPointer<QObject>(editor), &state](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (self)
                state->emitChanged(next);
        };
}

/// A definition from the dialog goes to the editor's state and header unless the state holds
/// it already. True when it was new, so the editor builds its rows again.
template<typename State>
bool adoptDialogSpec(State &state,
                     filter_editor::WidgetHeaderEditorState &header,
                     const widget_spec::TavroloWidgetSpecV2 &spec)
{
    if (spec == state.spec())
        return false;
    state.setSpec(spec);
    header.setSpec(spec);
    return true;
}

/// A section's title in the widget editors.
[[nodiscard]] QWidget *sectionTitle(const QString &text, QWidget *parent);

/// The header rows of a widget editor: the title field and "Show title".
void addHeaderEditor(QVBoxLayout *column,
                     filter_editor::WidgetHeaderEditorState *header,
                     QWidget *parent);

/// The "Filters" section: the filter editor started with filters, reporting each new list.
void addFiltersSection(QVBoxLayout *column,
                       const std::vector<widget_spec::TavroloFilter> &filters,
                       std::function<void(std::vector<widget_spec::TavroloFilter>)> onChanged,
                       QWidget *parent);

/// The "Time Range" section: the widget time range picker, reporting each pick.
void addTimeRangeSection(QVBoxLayout *column,
                         const widget_spec::TavroloTimeRange &range,
                         std::function<void(widget_spec::TavroloTimeRange)> onChanged,
                         QWidget *parent);

/// The "Filters" and "Time Range" sections over an editor state's scope (filters(),
/// timeRange(), setFilters(), setTimeRange()).
template<typename State>
void addScopeSections(QVBoxLayout *column, State *state, QWidget *parent)
{
    addFiltersSection(
        column,
        state->filters(),
        [state](std::vector<widget_spec::TavroloFilter> filters) {
            state->setFilters(std::move(filters));
        },
        parent);
    addTimeRangeSection(
        column,
        state->timeRange(),
        [state](widget_spec::TavroloTimeRange range) { state->setTimeRange(std::move(range)); },
        parent);
}

/// A column of the widget editors: a scroll area at most 600 wide in the editor, sections 16 px
/// apart, its content widget put in `content` when given. Returns the column's layout.
[[nodiscard]] QVBoxLayout *makeEditorColumn(
    QWidget *editor, QWidget **content, Qt::ScrollBarPolicy horizontalBar = Qt::ScrollBarAlwaysOff);

/// The period a single value sums up: "Daily", "Weekly", "Monthly".
[[nodiscard]] QString calculationTimeTypeLabel(widget_spec::CalculationTimeType type);

/// Every value of an enumeration in declaration order.
template<typename E>
[[nodiscard]] std::vector<E> enumList()
{
    const auto values = widget_spec::enumValues<E>();
    return {values.begin(), values.end()};
}

/// A dropdown over items with a caption and a hint; it shows each pick at once.
template<typename T>
[[nodiscard]] kit::TavroloDropdownButton<T> *
makeDropdown(std::optional<T> value,
             std::vector<T> items,
             std::function<QString(const T &)> labelOf,
             std::function<void(const T &)> onChanged,
             const QString &label,
             const QString &hint,
             QWidget *parent,
             std::optional<kit::DropdownDecoration> decoration = {})
{
    kit::TavroloDropdownOptions<T> options;
    options.value = std::move(value);
    options.items = std::move(items);
    options.itemLabel = std::move(labelOf);
    options.look.label = label;
    options.look.placeholder = hint;
    options.look.decoration = decoration;
    auto shown = std::make_shared<QPointer<kit::TavroloDropdownButton<T>>>();
    options.onChanged = [shown, onChanged = std::move(onChanged)](const T &picked) {
        if (*shown)
            (*shown)->setValue(picked);
        onChanged(picked);
    };
    auto *dropdown = new kit::TavroloDropdownButton<T>(std::move(options), parent);
    *shown = dropdown;
    return dropdown;
}

} // namespace tavrolo::query_widgets::internal
