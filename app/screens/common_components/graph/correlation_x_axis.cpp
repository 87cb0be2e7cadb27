/*
 * Gives each distinct x value a dense id in the order first seen and turns the ids into sorted
 * axis positions on request. addPoints resolves a series point by point through idOf, which tries
 * the previous series' id at the same index before the hash map, so series with equal x values
 * skip most of the hashing and share one id list. Ids never change once given, but positions do
 * when a later series brings new values, so positions belongs after the last addPoints.
 */
#include "screens/common_components/graph/correlation_x_axis.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace tavrolo::graph {

std::size_t CorrelationXAxis::KeyHash::operator()(const Key &key) const
{
    if (key.kind == Kind::Number)
        return std::hash<double>{}(key.number);
    // Adding the kind spreads text and JSON text with equal characters over different hashes;
    // operator== still decides.
    return std::hash<std::string_view>{}(key.text) + static_cast<std::size_t>(key.kind);
}

const std::vector<std::size_t> &
CorrelationXAxis::addPoints(const std::vector<widget_spec::Json> &points, const std::string &key)
{
    static const std::vector<std::size_t> noHints;
    const std::vector<std::size_t> &hints = m_lastIds ? *m_lastIds : noHints;
    std::vector<std::size_t> ids;
    bool repeating = true; // the ids so far are the previous series' ones: not copied yet
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto x = points[i].find(key);
        const std::size_t hint = i < hints.size() ? hints[i] : noX;
        const std::size_t id = x == points[i].end() ? noX : idOf(*x, hint);
        // The bounds test matters past the end of the hints, where hint is noX: a point without x
        // would otherwise count as a repeat.
        if (repeating && i < hints.size() && id == hint)
            continue;
        if (repeating) {
            repeating = false;
            ids.reserve(points.size());
            // Catches up on the ids matched so far. With previous ids 0, 1, 2 and new ids 0, 1, 3,
            // the list is started at i = 2 with 0, 1, and then 3 is appended.
            ids.assign(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ids.push_back(id);
    }
    if (repeating && m_lastIds && points.size() == hints.size())
        return *m_lastIds;
    // The series repeats only the beginning of the previous one and needs its own, shorter list.
    if (repeating)
        ids.assign(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(points.size()));
    // A deque does not move its elements on emplace_back, so references returned earlier stay
    // valid.
    m_lastIds = &m_idsBySeries.emplace_back(std::move(ids));
    return *m_lastIds;
}

std::size_t CorrelationXAxis::idOf(const widget_spec::Json &x, std::size_t hint)
{
    if (x.is_null())
        return noX;
    if (x.is_number()) {
        const double number = x.get<double>();
        if (!std::isfinite(number))
            return noX;
        return idOf(Key{Kind::Number, number == 0.0 ? 0.0 : number, {}}, hint); // -0 is 0
    }
    if (x.is_string())
        return idOf(Key{Kind::Text, 0.0, x.get_ref<const std::string &>()}, hint);
    // The lookup views the local text, and only a new text is moved into m_otherTexts, so the
    // stored key never views a string that is about to be destroyed.
    std::string text = x.dump();
    const auto found = m_ids.find(Key{Kind::Other, 0.0, text});
    if (found != m_ids.end())
        return found->second;
    return idOf(Key{Kind::Other, 0.0, m_otherTexts.emplace_back(std::move(text))}, noX);
}

std::size_t CorrelationXAxis::idOf(const Key &key, std::size_t hint)
{
    if (hint < m_keys.size() && m_keys[hint] == key)
        return hint;
    // The new id is the current size of m_keys, so both containers must grow together for
    // m_keys[id] to be the key of id.
    const auto [entry, added] = m_ids.try_emplace(key, m_keys.size());
    if (added)
        m_keys.push_back(key);
    return entry->second;
}

std::vector<std::size_t> CorrelationXAxis::positions() const
{
    std::vector<QString> texts;
    // Texts are decoded once here rather than in every comparison; without any text key the vector
    // stays empty and is never indexed.
    if (std::ranges::any_of(m_keys, [](const Key &key) { return key.kind == Kind::Text; }))
        texts.resize(m_keys.size());
    for (std::size_t id = 0; id < m_keys.size(); ++id) {
        if (m_keys[id].kind == Kind::Text)
            texts[id] = QString::fromUtf8(m_keys[id].text.data(),
                                          static_cast<qsizetype>(m_keys[id].text.size()));
    }
    std::vector<std::size_t> order(m_keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        const Key &left = m_keys[a];
        const Key &right = m_keys[b];
        if (left.kind != right.kind)
            return left.kind < right.kind;
        if (left.kind == Kind::Number)
            return left.number < right.number;
        if (left.kind == Kind::Text)
            return texts[a] < texts[b];
        return left.text < right.text;
    });
    // Inverts the sorted order. Ids 0, 1, 2 for "c", "a", "b" sort to order {1, 2, 0}, which gives
    // positions {2, 0, 1}.
    std::vector<std::size_t> positions(m_keys.size());
    for (std::size_t position = 0; position < order.size(); ++position)
        positions[order[position]] = position;
    return positions;
}

} // namespace tavrolo::graph
