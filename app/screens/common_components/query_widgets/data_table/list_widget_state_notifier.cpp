/*
 * Copies the observables of a table controller into fields that a view can read, and starts
 * refetches through the same controller. The controller is looked up by the widget's id at
 * construction and shared from then on. Rows and tags are mirrored with comparisons of their own,
 * which decide whether a fresh value counts as a change.
 */
#include "screens/common_components/query_widgets/data_table/list_widget_state_notifier.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"

namespace tavrolo::query_widgets {

using metric_query::Row;
using metric_query::RowEntry;

namespace {

bool rowEqual(const Row &held, const Row &fresh)
{
    // With equal sizes it is enough to look up the held keys, and the index below is valid for
    // both lists.
    if (held.size() != fresh.size())
        return false;
    const std::vector<RowEntry> &heldEntries = held.entries();
    const std::vector<RowEntry> &freshEntries = fresh.entries();
    for (std::size_t i = 0; i < heldEntries.size(); ++i) {
        const RowEntry &entry = heldEntries[i];
        // Rows of one query keep their key order: look at the same place first.
        const metric_query::Value *value =
            freshEntries[i].key == entry.key ? &freshEntries[i].value : fresh.find(entry.key);
        if (!value || !(*value == entry.value))
            return false;
    }
    return true;
}

} // namespace

bool rowsEqualEntryByEntry(const metric_query::Rows &held, const metric_query::Rows &fresh)
{
    if (held.size() != fresh.size())
        return false;
    // Rows are compared place by place, so the same rows in another order count as a change and a
    // new sorting reaches the view.
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!rowEqual(held[i], fresh[i]))
            return false;
    }
    return true;
}

bool tagsHaveSameIds(const std::vector<session_routes::TagModel> &held,
                     const std::vector<session_routes::TagModel> &fresh)
{
    // Given both ends, std::equal also returns false for lists of different length.
    return std::equal(
        held.begin(), held.end(), fresh.begin(), fresh.end(), [](const auto &a, const auto &b) {
            return a.id == b.id;
        });
}

ListWidgetStateNotifier::ListWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                                 runtime::ServiceRegistry &registry,
                                                 QObject *parent)
    : WidgetStateNotifier(spec, parent)
    , m_controller(widget_controllers::getWidgetController<DataTableWithDataQueryController>(
          spec.id(), registry))
{
    DataTableWithDataQueryController &controller = *m_controller;
    mirror(isLoading, controller.isLoading);
    mirror(data, controller.data, &rowsEqualEntryByEntry);
    mirror(tags, controller.tags, &tagsHaveSameIds);
    mirror(columns, controller.columns);
    mirror(showTags, controller.showTags);
    mirror(timeRange, controller.timeRange);
    mirror(filters, controller.filters);
}

ListWidgetStateNotifier::~ListWidgetStateNotifier()
{
    // This has to run here: the mirrored fields and m_controller are destroyed before the base
    // class destructor gets its turn.
    dispose();
}

void ListWidgetStateNotifier::refresh()
{
    // The task is not awaited, so the call returns before the rows arrive; they show up through
    // the mirrored fields.
    runtime::fireAndForget(m_controller->fetchData(),
                           QStringLiteral("refresh of table ") + spec().id());
}

} // namespace tavrolo::query_widgets
