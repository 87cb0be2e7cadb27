#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "runtime/debouncer.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::query_widgets {

/// The limit of a "Max items" text: none when blank, else its number; digits beyond the largest
/// limit clamp to it.
[[nodiscard]] std::optional<int> parseMaxItemsText(const QString &text);

/// The direction the "Order type" drop-down shows: the stored one, else descending, which is how
/// the table sorts without one.
[[nodiscard]] widget_spec::OrderType shownOrderType(std::optional<widget_spec::OrderType> stored);

/// The order-by the picker marks as selected: none for none and "none".
[[nodiscard]] std::optional<QString> selectedOrderBy(const std::optional<QString> &orderBy);

/// The limit field of the "Order and Sort" block: each edit waits 500 ms for the next one, then
/// reports the limit. An edit still waiting when the block closes is reported then.
class MaxItemsFieldState final
{
public:
    using LimitChanged = std::function<void(std::optional<int>)>;

    MaxItemsFieldState(std::optional<int> maxItems,
                       LimitChanged onMaxItemsChanged,
                       std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~MaxItemsFieldState();
    MaxItemsFieldState(const MaxItemsFieldState &) = delete;
    MaxItemsFieldState &operator=(const MaxItemsFieldState &) = delete;

    /// The field's text, set once from the starting limit.
    [[nodiscard]] const QString &text() const { return m_text; }

    void edit(const QString &text);

    /// Reports a waiting edit at once; nothing follows it.
    void close();

private:
    void report();

    QString m_text;
    LimitChanged m_onMaxItemsChanged;
    runtime::Debouncer m_debouncer;
    bool m_closed = false;
};

} // namespace tavrolo::query_widgets
