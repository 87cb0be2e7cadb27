/*
 * Holds the logic of the ordering controls apart from the widgets: reading the limit text,
 * choosing what to show for stored values, and delaying reports of an edited limit. edit() keeps
 * the newest text and schedules a report; close() sends a waiting one at once and ends further
 * edits.
 */
#include "screens/common_components/query_widgets/data_table/ordering_selector_state.h"

#include <algorithm>
#include <limits>

namespace tavrolo::query_widgets {

std::optional<int> parseMaxItemsText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // The field takes digits only; a number too long for the limit reads as the largest.
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    constexpr int largest = std::numeric_limits<int>::max();
    // "3000000000" is above 2147483647 and is cut to it. A failed conversion can mean too many
    // digits or no number at all, so the characters decide: a long run of digits gives the largest
    // int, "12a" gives no limit.
    if (!ok || value > static_cast<qulonglong>(largest)) {
        const bool allDigits =
            std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        return allDigits ? std::optional<int>(largest) : std::nullopt;
    }
    // "0" arrives here and stays a limit of 0, unlike empty text, which means no limit.
    return static_cast<int>(value);
}

widget_spec::OrderType shownOrderType(std::optional<widget_spec::OrderType> stored)
{
    return stored.value_or(widget_spec::OrderType::Descending);
}

std::optional<QString> selectedOrderBy(const std::optional<QString> &orderBy)
{
    // The stored word "none" counts as no order, just like a missing value.
    if (!orderBy || *orderBy == u"none")
        return std::nullopt;
    return orderBy;
}

MaxItemsFieldState::MaxItemsFieldState(std::optional<int> maxItems,
                                       LimitChanged onMaxItemsChanged,
                                       std::shared_ptr<runtime::Clock> clock)
    : m_text(maxItems ? QString::number(*maxItems) : QString())
    , m_onMaxItemsChanged(std::move(onMaxItemsChanged))
    , m_debouncer(runtime::Milliseconds(500), std::move(clock))
{}

MaxItemsFieldState::~MaxItemsFieldState() = default;

void MaxItemsFieldState::edit(const QString &text)
{
    if (m_closed)
        return;
    // The text is stored at once and parsed only in report(), so a delayed report uses the latest
    // edit.
    m_text = text;
    m_debouncer.run([this] { report(); });
}

void MaxItemsFieldState::close()
{
    if (m_closed)
        return;
    // The pending flag is read before the cancel, which drops the waiting run. Without an
    // unreported edit, closing reports nothing.
    const bool pending = m_debouncer.isPending();
    m_debouncer.cancel();
    if (pending)
        report();
    m_closed = true;
}

void MaxItemsFieldState::report()
{
    if (m_onMaxItemsChanged)
        m_onMaxItemsChanged(parseMaxItemsText(m_text));
}

} // namespace tavrolo::query_widgets
