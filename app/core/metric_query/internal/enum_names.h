#pragma once

#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace tavrolo::metric_query::internal {

/// The enumerator at the index of the entry whose text (`text` picks it) is `name`, for the
/// tables that list an enum's names in the enum's order; none for any other name.
template<typename Enum, std::size_t N, typename Entry, typename Text>
[[nodiscard]] std::optional<Enum>
enumFromName(const std::array<Entry, N> &entries, QStringView name, Text text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QStringView(text(entries[i])))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace tavrolo::metric_query::internal
