/*
 * Picks the reader for a presentation from its "view" name and wraps what it returns. The name
 * becomes a WidgetView, whose number indexes a table of function pointers built at compile time
 * from the variant's alternatives. This works only while the enum and the variant have the same
 * order and length, which the static assertions enforce. Writing and hashing need no table, as
 * they visit the alternative held.
 */
#include "core/widget_spec/widget_presentation.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

#include <array>
#include <utility>

namespace tavrolo::widget_spec {

namespace {

using Reader = ReadResult<WidgetPresentation> (*)(const Json &);

template<std::size_t Index>
ReadResult<WidgetPresentation> readAlternative(const Json &map)
{
    using Presentation = std::variant_alternative_t<Index, WidgetPresentation::Variant>;
    // Stops the build when an alternative sits at another position than its view, which would
    // otherwise send a map to the wrong reader.
    static_assert(Presentation::view == static_cast<WidgetView>(Index));
    ReadResult<Presentation> presentation = Presentation::fromMap(map);
    if (!presentation)
        return common::Failure{presentation.error()};
    return WidgetPresentation(std::move(*presentation));
}

// One reader per view, indexed by WidgetView.
template<std::size_t... Index>
constexpr std::array<Reader, sizeof...(Index)> makeReaders(std::index_sequence<Index...>)
{
    // Instantiates readAlternative once per index, so entry 4 reads the fifth alternative,
    // TablePresentation.
    return {&readAlternative<Index>...};
}

constexpr auto readers =
    makeReaders(std::make_index_sequence<std::variant_size_v<WidgetPresentation::Variant>>());
// An enumerator without an alternative would make the lookup in fromMap run past the table.
static_assert(readers.size() == enumCount<WidgetView>);

} // namespace

ReadResult<WidgetPresentation> WidgetPresentation::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    const auto view = map.find("view");
    if (view == map.end() || !view->is_string()) {
        const QString got =
            view == map.end() ? QStringLiteral("null") : internal::jsonValueText(*view);
        return common::Failure{ModelReadError{
            QStringLiteral("view"),
            QStringLiteral("Widget spec 'presentation' is missing the required 'view' field (got: ")
                + got
                + QStringLiteral("). A chart needs presentation.view = \"chart\"; do not emit a "
                                 "partial presentation block without a view.")}};
    }
    const std::string &name = view->get_ref<const std::string &>();
    const std::optional<WidgetView> known = enumFromExactName<WidgetView>(name);
    if (!known)
        return common::Failure{
            ModelReadError{QStringLiteral("view"),
                           QStringLiteral("Unknown WidgetView: ") + QString::fromStdString(name)}};
    // Unknown names have returned above, so the index lies within the table. "table" gives
    // WidgetView::Table, number 4, and so readers[4].
    return readers[static_cast<std::size_t>(*known)](map);
}

Json WidgetPresentation::toMap() const
{
    return std::visit([](const auto &presentation) { return presentation.toMap(); },
                      m_presentation);
}

std::size_t qHash(const WidgetPresentation &presentation, std::size_t seed)
{
    const std::size_t own =
        std::visit([](const auto &held) { return qHash(held); }, presentation.presentation());
    // The index goes into the hash as well, so that different views with equal own hashes still
    // differ.
    return internal::hashCombine(internal::hashCombine(seed, presentation.presentation().index()),
                                 own);
}

} // namespace tavrolo::widget_spec
