#pragma once

#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// One column of an inline dataset.
struct InlineField
{
    QString key{};
    QString name{};
    std::optional<QString> unit{};

    [[nodiscard]] static ReadResult<InlineField> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    bool operator==(const InlineField &) const = default;
};

std::size_t qHash(const InlineField &field, std::size_t seed = 0);

/// A small table carried in the document itself (mostly written by the agent).
struct InlineDatasetData
{
    static constexpr std::size_t maxFieldCount = 8;
    static constexpr std::size_t maxRowCount = 500;
    /// The rows' list as compact UTF-8 JSON stays within this many bytes.
    static constexpr std::size_t maxRowBytes = 32'768;

    std::vector<InlineField> fields{};
    /// String-keyed maps.
    std::vector<Json> rows{};
    /// The field that places a row on the x axis; the other fields are the series.
    QString xField{};

    /// Drops elements of "fields" and "rows" that are not maps, keeps the first maxFieldCount
    /// fields and maxRowCount rows, then halves the rows until they fit maxRowBytes. Fails on a
    /// non-list "fields" or "rows", a non-text "xField" and errors of the field reader.
    [[nodiscard]] static ReadResult<InlineDatasetData> fromMap(const Json &map);
    /// Always all four keys: "type", "fields", "rows", "xField".
    [[nodiscard]] Json toMap() const;

    /// Rows compare by their JSON texts, so the same entries in another key order differ.
    bool operator==(const InlineDatasetData &other) const;
};

std::size_t qHash(const InlineDatasetData &data, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
