/*
 * Reads, writes, range-checks and hashes a layout from one table that pairs JSON keys with
 * members. Reading fills the layout through readModel first and only then rejects a number beyond
 * the limit, while writing and hashing walk the same table.
 */
#include "core/widget_spec/widget_layout.h"

#include "core/widget_spec/internal/field_table.h"

#include <cstdlib>
#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using L = WidgetLayout;
using internal::field;

// A member left out here would still count in the defaulted operator== but would be neither read,
// written, range-checked nor hashed.
constexpr std::tuple fields{
    field("x", &L::x),
    field("y", &L::y),
    field("z", &L::z),
    field("width", &L::width),
    field("height", &L::height),
    field("smallScreenX", &L::smallScreenX),
    field("smallScreenY", &L::smallScreenY),
    field("smallScreenWidth", &L::smallScreenWidth),
    field("smallScreenHeight", &L::smallScreenHeight),
    field("hideHeader", &L::hideHeader),
};

// Both ends are accepted: 10000 and -10000 pass, 10001 fails.
bool withinMagnitude(int value)
{
    return value >= -L::maxMagnitude && value <= L::maxMagnitude;
}

// Must stay below the int overload: without it in sight, *value would convert back to an optional
// and the call would recurse. An absent value passes.
bool withinMagnitude(const std::optional<int> &value)
{
    return !value || withinMagnitude(*value);
}

// The first layout number beyond the accepted magnitude, in table order.
std::optional<std::string_view> firstOutOfRange(const L &layout)
{
    std::optional<std::string_view> key;
    // The comma fold goes from left to right and the first hit is kept: y = 20000 with width =
    // -30000 reports y.
    std::apply(
        [&](const auto &...spec) {
            (
                [&] {
                    const auto &value = layout.*(spec.member);
                    // Leaves out hideHeader at compile time; a bool would otherwise convert to int
                    // and be compared.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, bool>) {
                        if (!key && !withinMagnitude(value))
                            key = spec.key;
                    }
                }(),
                ...);
        },
        fields);
    return key;
}

} // namespace

ReadResult<L> L::fromMap(const Json &map)
{
    ReadResult<L> layout = internal::readModel<L>(map, fields);
    if (!layout)
        return layout;
    if (const auto key = firstOutOfRange(*layout))
        return common::Failure{
            ModelReadError{internal::toQString(*key),
                           QStringLiteral("Layout numbers must lie within ±%1").arg(maxMagnitude)}};
    return layout;
}

Json L::toMap() const
{
    Json map = Json::object();
    internal::writeFields(fields, *this, map);
    return map;
}

std::size_t qHash(const L &layout, std::size_t seed)
{
    return internal::hashFields(fields, layout, seed);
}

} // namespace tavrolo::widget_spec
