#pragma once

#include "core/widget_spec/model_read_error.h" // widget_spec::Json

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::chart_core {

/// A series' processed rows, shared between copies until one copy is changed. Ten years of
/// daily points are 3,650 JSON objects; a series travels by value from the query's controller
/// into a card's inputs and on into its chart, and each of those copies is now a pointer.
///
/// Reading never copies: there is no mutable iterator, so a loop over the rows of a non-const
/// series reads the shared rows. The changing members (`reserve`, `push_back`, the mutable
/// `operator[]`, `edit()`) first make the rows this copy's own when another copy holds them too.
class ProcessedRows final
{
public:
    using value_type = widget_spec::Json;
    using size_type = std::size_t;
    using const_iterator = std::vector<widget_spec::Json>::const_iterator;
    using iterator = const_iterator;

    ProcessedRows() = default;

    // Implicit, as the vector it replaces: `series.seriesData = std::move(points)`.
    ProcessedRows(std::vector<widget_spec::Json> rows) // NOLINT(google-explicit-constructor)
    {
        if (!rows.empty())
            m_rows = std::make_shared<std::vector<widget_spec::Json>>(std::move(rows));
    }

    ProcessedRows(std::initializer_list<widget_spec::Json> rows)
        : ProcessedRows(std::vector<widget_spec::Json>(rows))
    {}

    [[nodiscard]] const std::vector<widget_spec::Json> &rows() const
    {
        return m_rows ? *m_rows : none();
    }

    // Lets the rows go where a vector is read (`MetricStatistics::fromData(series.seriesData…)`).
    operator const std::vector<widget_spec::Json> &() const // NOLINT(google-explicit-constructor)
    {
        return rows();
    }

    /// The rows to change in place, this copy's own.
    [[nodiscard]] std::vector<widget_spec::Json> &edit()
    {
        if (!m_rows)
            m_rows = std::make_shared<std::vector<widget_spec::Json>>();
        else if (m_rows.use_count() > 1)
            m_rows = std::make_shared<std::vector<widget_spec::Json>>(*m_rows);
        return *m_rows;
    }

    [[nodiscard]] size_type size() const { return rows().size(); }

    [[nodiscard]] bool empty() const { return rows().empty(); }

    [[nodiscard]] const_iterator begin() const { return rows().begin(); }

    [[nodiscard]] const_iterator end() const { return rows().end(); }

    [[nodiscard]] const widget_spec::Json &front() const { return rows().front(); }

    [[nodiscard]] const widget_spec::Json &back() const { return rows().back(); }

    [[nodiscard]] const widget_spec::Json &operator[](size_type index) const
    {
        return rows()[index];
    }

    [[nodiscard]] widget_spec::Json &operator[](size_type index) { return edit()[index]; }

    void reserve(size_type count) { edit().reserve(count); }

    void push_back(widget_spec::Json row) { edit().push_back(std::move(row)); }

    void clear() { m_rows.reset(); }

    /// Whether both hold the very same rows (then they are equal without a look at them).
    [[nodiscard]] bool sharesRowsWith(const ProcessedRows &other) const
    {
        return m_rows == other.m_rows;
    }

private:
    static const std::vector<widget_spec::Json> &none()
    {
        static const std::vector<widget_spec::Json> empty;
        return empty;
    }

    std::shared_ptr<std::vector<widget_spec::Json>> m_rows;
};

} // namespace tavrolo::chart_core
