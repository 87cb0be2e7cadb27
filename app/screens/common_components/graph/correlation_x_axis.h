#pragma once

#include "core/widget_spec/model_read_error.h"

#include <cstddef>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrolo::graph {

/// The union of the x values the correlated series share, keyed on the values themselves: text
/// by its characters, numbers by value (5 and 5.0 are one x), anything else by its JSON text.
/// Holds views into the points it is given; they must outlive it.
class CorrelationXAxis
{
public:
    static constexpr std::size_t noX = std::numeric_limits<std::size_t>::max();

    /// Each point's x id, or noX where the point has no x under key, a null or a number that is
    /// not finite. The list lives as long as the axis.
    [[nodiscard]] const std::vector<std::size_t> &
    addPoints(const std::vector<widget_spec::Json> &points, const std::string &key);

    /// Each x id's position on the axis: text first by UTF-16 code units, then numbers by value,
    /// then the rest by JSON text.
    [[nodiscard]] std::vector<std::size_t> positions() const;

    [[nodiscard]] std::size_t size() const { return m_keys.size(); }

private:
    enum class Kind : unsigned char { Text, Number, Other };

    struct Key
    {
        Kind kind = Kind::Other;
        double number = 0.0;
        std::string_view text;

        bool operator==(const Key &other) const
        {
            return kind == other.kind
                   && (kind == Kind::Number ? number == other.number : text == other.text);
        }
    };

    struct KeyHash
    {
        std::size_t operator()(const Key &key) const;
    };

    // hint: the id the previous series has at the same point; series mostly share their x.
    std::size_t idOf(const widget_spec::Json &x, std::size_t hint);
    std::size_t idOf(const Key &key, std::size_t hint);

    std::vector<Key> m_keys;
    std::deque<std::string> m_otherTexts; // stable: keys view them
    std::unordered_map<Key, std::size_t, KeyHash> m_ids;
    std::deque<std::vector<std::size_t>> m_idsBySeries; // a series repeating the last shares it
    const std::vector<std::size_t> *m_lastIds = nullptr;
};

} // namespace tavrolo::graph
