/*
 * Answers what each widget view is called, whether it is offered and what a fresh widget of it
 * contains. Names, data kind and offer come from one constant table, read by position; default
 * presentations are likewise picked by position from the presentation variant. The order of
 * WidgetView, the table rows and the variant's alternatives must therefore agree, and a new view
 * needs its place in all three. newWidgetSpec() and specOfView() assemble whole definitions from
 * these defaults.
 */
#include "screens/home/widget_add/widget_type_catalog.h"

#include "l10n/l10n.h"
#include "screens/common_components/query_widgets/data_table/table_columns.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"

#include <array>
#include <utility>
#include <variant>

namespace tavrolo::home_widget_add {

using widget_spec::EntitySelectionData;
using widget_spec::MetricsQueryData;
using widget_spec::StaticContentData;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetData;
using widget_spec::WidgetPresentation;
using widget_spec::WidgetView;

namespace {

// The kind of data a fresh widget starts with. Several views share a kind; defaultWidgetData()
// turns it into the actual object.
enum class DefaultData { MetricsQuery, Table, Sessions, Nights, Templates, Static };

// One row per view. The view field is what offeredWidgetViews() hands out, while entryOf() goes by
// the row's position and never compares it.
struct ViewEntry
{
    WidgetView view;
    const char16_t *english;
    const char16_t *finnish;
    DefaultData data;
    // False keeps the view out of the selector only; its name and defaults can still be asked for.
    bool offered;
};

// In the order of WidgetView.
constexpr std::array<ViewEntry, 16> viewTable{{
    {WidgetView::Chart, u"Graph", u"Kaavio", DefaultData::MetricsQuery, true},
    {WidgetView::StatCard, u"Query value", u"Kyselyarvo", DefaultData::MetricsQuery, true},
    {WidgetView::ProgressBar, u"Progress bar", u"Edistymispalkki", DefaultData::MetricsQuery, true},
    {WidgetView::ProgressCalendar,
     u"Progress calendar",
     u"Edistymiskalenteri",
     DefaultData::MetricsQuery,
     true},
    {WidgetView::Table, u"Data table", u"Taulukko", DefaultData::Table, true},
    {WidgetView::BasicCalendar,
     u"Basic calendar",
     u"Peruskalenteri",
     DefaultData::MetricsQuery,
     true},
    {WidgetView::ClockGraph, u"Clock graph", u"Kellokaavio", DefaultData::MetricsQuery, true},
    {WidgetView::SessionMap,
     u"Training session map",
     u"Treenisession kartta",
     DefaultData::Sessions,
     true},
    {WidgetView::TrainingSessionSamples,
     u"Training session samples",
     u"Treenisession näytteet",
     DefaultData::MetricsQuery,
     false},
    {WidgetView::TrainingSessionTemplate,
     u"Training session template",
     u"Treenisession malli",
     DefaultData::Templates,
     false},
    {WidgetView::RecentTraining,
     u"Recent training",
     u"Viimeisin treeni",
     DefaultData::Sessions,
     true},
    {WidgetView::RecentSleep, u"Recent sleep", u"Viimeisin uni", DefaultData::Nights, true},
    {WidgetView::Note, u"Note", u"Muistiinpano", DefaultData::Static, true},
    {WidgetView::Markdown, u"Markdown note", u"Markdown-muistiinpano", DefaultData::Static, true},
    {WidgetView::PerformanceManagement,
     u"Performance management",
     u"Suorituksen hallinta",
     DefaultData::Static,
     true},
    {WidgetView::Readiness, u"Readiness", u"Valmius", DefaultData::Static, true},
}};

// The view's numeric value is the row index, with no search or range check: Table, the fifth row,
// is index 4. The value must lie within the table.
const ViewEntry &entryOf(WidgetView view)
{
    return viewTable[static_cast<std::size_t>(view)];
}

// Only the source is set; the other fields keep their own defaults.
EntitySelectionData entitiesOf(const char *source)
{
    EntitySelectionData data;
    data.source = QString::fromLatin1(source);
    return data;
}

// Every presentation's own defaults are those of a fresh widget.
template<std::size_t... I>
WidgetPresentation presentationAt(std::size_t index, std::index_sequence<I...>)
{
    // The alternative's type must be known at compile time but the index is a run-time value, so
    // the fold below compares it with every I. For index 2 only I == 2 assigns a default-built
    // third alternative; the other terms do nothing. An index beyond the last alternative would
    // leave this default value.
    WidgetPresentation result;
    ((index == I ? (result = std::variant_alternative_t<I, WidgetPresentation::Variant>{}, 0) : 0),
     ...);
    return result;
}

} // namespace

const std::vector<WidgetView> &offeredWidgetViews()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Two of the 16 rows are not offered, which leaves 14 views.
    static const std::vector<WidgetView> views = [] {
        std::vector<WidgetView> offered;
        for (const ViewEntry &entry : viewTable)
            if (entry.offered)
                offered.push_back(entry.view);
        return offered;
    }();
    return views;
}

// Filters the offered list and keeps its order. A current view that is not offered, such as
// TrainingSessionSamples, is not added.
std::vector<WidgetView> renderableWidgetViews(runtime::ServiceRegistry &registry,
                                              std::optional<WidgetView> current)
{
    const home::WidgetContentRegistry &contents = home::WidgetContentRegistry::instance();
    std::vector<WidgetView> views;
    for (const WidgetView view : offeredWidgetViews()) {
        // An empty optional equals no view, so without a current view only canRender() decides.
        // The current view is accepted without asking it, so the selector can still show what the
        // widget is.
        if (view == current || contents.canRender(view, registry))
            views.push_back(view);
    }
    return views;
}

QString widgetTypeDisplayName(WidgetView view)
{
    const ViewEntry &entry = entryOf(view);
    return l10n::L10n::pick(entry.english, entry.finnish);
}

WidgetData defaultWidgetData(WidgetView view)
{
    switch (entryOf(view).data) {
    case DefaultData::MetricsQuery:
        return MetricsQueryData{};
    case DefaultData::Table:
        return query_widgets::defaultTableQueryData();
    case DefaultData::Sessions:
        // Sessions, nights and templates share one data type and differ only in the source name.
        return entitiesOf("trainingSessions");
    case DefaultData::Nights:
        return entitiesOf("sleepSessions");
    case DefaultData::Templates:
        return entitiesOf("templates");
    // Leaves the switch for the return below, which gives views without a query their static data.
    case DefaultData::Static:
        break;
    }
    return StaticContentData{};
}

WidgetPresentation defaultWidgetPresentation(WidgetView view)
{
    // The table has prepared defaults of its own, so it must be caught before the general path,
    // which would give a merely default-built presentation.
    if (view == WidgetView::Table)
        return query_widgets::defaultTablePresentation();
    // The view's number serves as the variant index, so ProgressBar, number 2, must be the third
    // alternative; isCircularProgressWidget() relies on finding that type there.
    return presentationAt(
        static_cast<std::size_t>(view),
        std::make_index_sequence<std::variant_size_v<WidgetPresentation::Variant>>{});
}

bool isCircularProgressWidget(const TavroloWidgetSpecV2 &spec)
{
    // A presentation of another type gives null and counts as not circular.
    const auto *progress = spec.presentation().as<widget_spec::ProgressBarPresentation>();
    return progress && progress->circular;
}

bool hidesHeaderByDefault(const TavroloWidgetSpecV2 &spec)
{
    return spec.view() == WidgetView::Note || spec.view() == WidgetView::Markdown
           || isCircularProgressWidget(spec);
}

// Size, data and presentation are all asked for StatCard; changing the starting view means
// changing all three together.
TavroloWidgetSpecV2 newWidgetSpec(const QString &id, std::optional<int> x, std::optional<int> y)
{
    const widget_spec::TavroloWidgetDimensions size =
        widget_spec::defaultWidgetDimensions(WidgetView::StatCard);
    widget_spec::WidgetLayout layout;
    // Each coordinate falls back by itself: x = 3 without y places the widget at 3, 0.
    layout.x = x.value_or(0);
    layout.y = y.value_or(0);
    layout.width = size.width;
    layout.height = size.height;
    layout.smallScreenWidth = size.smallScreenWidth;
    layout.smallScreenHeight = size.smallScreenHeight;
    return TavroloWidgetSpecV2(id,
                               QStringLiteral("New Widget"),
                               widget_spec::WidgetKind::Visualization,
                               layout,
                               defaultWidgetData(WidgetView::StatCard),
                               defaultWidgetPresentation(WidgetView::StatCard),
                               widget_spec::TavroloTimeRange::defaultTimeRange());
}

// Builds a new definition instead of copying, so whatever is not passed on is reset. The title
// comes from the caller, not from current.
TavroloWidgetSpecV2
specOfView(const TavroloWidgetSpecV2 &current, WidgetView view, const QString &title)
{
    // Stays unset for all but the two text views, and those start empty: switching from Markdown
    // to Note drops the text as well. The manual editor shows such an empty text as "-".
    std::optional<widget_spec::WidgetContent> content;
    if (view == WidgetView::Note || view == WidgetView::Markdown)
        content = widget_spec::WidgetContent{};
    return TavroloWidgetSpecV2(current.id(),
                               title,
                               current.kind(),
                               current.layout(),
                               defaultWidgetData(view),
                               defaultWidgetPresentation(view),
                               current.timeRange(),
                               content);
}

} // namespace tavrolo::home_widget_add
