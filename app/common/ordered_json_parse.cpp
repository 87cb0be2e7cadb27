/*
 * Builds ordered JSON values from text through the library's SAX parser, and enforces limits on
 * size and depth. The parser's callbacks drive OrderedJsonBuilder, which keeps a stack of open
 * containers; a scalar or a closed container goes to the innermost open one, or becomes the result
 * when none is open. A callback that returns false ends the parse, with the reason left in the
 * builder. Limits can be checked while reading or on a finished value; both word a refusal with
 * the same prefixes, by which isCapsRefusal recognises it.
 */
#include "common/ordered_json_parse.h"

#include "common/capped_json_parse.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrolo::common {

namespace {

constexpr std::string_view deeperPrefix = "JSON is nested deeper than ";
constexpr std::string_view largerPrefix = "JSON is larger than ";

std::string deeperText(int maxDepth)
{
    return std::string(deeperPrefix) + std::to_string(maxDepth) + " levels";
}

using Json = nlohmann::ordered_json;

/// One map or list being read; a map's members stay apart from their keys until it closes, so
/// no member is copied while the map grows.
struct OpenValue
{
    bool isMap = false;
    std::vector<std::pair<std::string, Json>> members;
    Json::array_t elements;
    // The key read last, waiting for its value; each level has its own, so a nested map does not
    // disturb the key of its parent.
    std::string pendingKey;
};

// Duplicate keys keep their first place and take the last value, as the library's maps do.
Json mapOf(std::vector<std::pair<std::string, Json>> &members)
{
    constexpr std::size_t linearSearchLimit = 16;
    Json map = Json::object();
    auto &object = map.get_ref<Json::object_t &>();
    // The reservation is needed for more than speed: placeOfKey holds views into the stored keys,
    // and a reallocation could leave those views dangling.
    object.reserve(members.size());
    std::unordered_map<std::string_view, std::size_t> placeOfKey;
    const bool searchLinearly = members.size() <= linearSearchLimit;
    for (auto &[key, value] : members) {
        auto place = object.end();
        if (searchLinearly) {
            place = std::find_if(object.begin(), object.end(), [&key](const auto &entry) {
                return entry.first == key;
            });
        } else if (const auto found = placeOfKey.find(key); found != placeOfKey.end()) {
            place = object.begin() + static_cast<std::ptrdiff_t>(found->second);
        }
        if (place != object.end()) {
            // With members a:1, b:2, a:3 the third finds place 0 and overwrites it, giving a:3,
            // b:2.
            place->second = std::move(value);
            continue;
        }
        object.emplace_back(std::move(key), std::move(value));
        // The view is taken from the stored key, because `key` has been moved from by now.
        if (!searchLinearly)
            placeOfKey.emplace(object.back().first, object.size() - 1);
    }
    return map;
}

class OrderedJsonBuilder final : public nlohmann::json_sax<Json>
{
public:
    OrderedJsonBuilder() = default;

    explicit OrderedJsonBuilder(int maxDepth)
        : m_maxDepth(maxDepth)
    {}

    bool null() override { return add(nullptr); }

    bool boolean(bool value) override { return add(value); }

    bool number_integer(number_integer_t value) override { return add(value); }

    bool number_unsigned(number_unsigned_t value) override { return add(value); }

    bool number_float(number_float_t value, const string_t &) override { return add(value); }

    bool string(string_t &value) override { return add(std::move(value)); }

    bool binary(binary_t &value) override { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override
    {
        if (!canOpen())
            return false;
        m_open.emplace_back().isMap = true;
        return true;
    }

    bool key(string_t &value) override
    {
        m_open.back().pendingKey = std::move(value);
        return true;
    }

    bool end_object() override
    {
        // The map is built and its level popped before add, so that add sees the parent as the
        // innermost level; popping later would file the map under itself.
        Json map = mapOf(m_open.back().members);
        m_open.pop_back();
        return add(std::move(map));
    }

    bool start_array(std::size_t) override
    {
        if (!canOpen())
            return false;
        m_open.emplace_back();
        return true;
    }

    bool end_array() override
    {
        // Parentheses matter: with braces the library may wrap the list as the single element of
        // another list.
        Json list(std::move(m_open.back().elements));
        m_open.pop_back();
        return add(std::move(list));
    }

    bool
    parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) override
    {
        m_error = withoutExceptionId(error.what());
        return false;
    }

    Json takeResult() { return std::move(m_result); }

    [[nodiscard]] const std::string &error() const { return m_error; }

private:
    // "[json.exception.parse_error.101] parse error at ...": the bracketed id means nothing to
    // a person reading the message.
    static std::string withoutExceptionId(std::string_view message)
    {
        if (message.starts_with('[')) {
            if (const auto close = message.find("] "); close != std::string_view::npos)
                message.remove_prefix(close + 2);
        }
        return std::string(message);
    }

    bool canOpen()
    {
        // With a limit of 2, a third nested container arrives with two open and is refused.
        // std::cmp_less keeps a negative limit negative, where a plain comparison would turn it
        // into a huge unsigned number.
        if (std::cmp_less(m_open.size(), m_maxDepth))
            return true;
        m_error = deeperText(m_maxDepth);
        return false;
    }

    bool add(Json value)
    {
        if (m_open.empty()) {
            m_result = std::move(value);
        } else if (OpenValue &open = m_open.back(); open.isMap) {
            open.members.emplace_back(std::move(open.pendingKey), std::move(value));
        } else {
            open.elements.push_back(std::move(value));
        }
        return true;
    }

    std::vector<OpenValue> m_open;
    Json m_result;
    int m_maxDepth = std::numeric_limits<int>::max();
    std::string m_error;
};

std::string sizeText(std::size_t bytes)
{
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    // The lower bound keeps 0 from reading "0 MiB". 2097152 gives "2 MiB", 1500000 gives "1500000
    // bytes".
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

/// True when value nests more than levels containers; looks no deeper than that.
bool deeperThan(const Json &value, int levels)
{
    if (!value.is_structured())
        return false;
    // A container met with no levels left is one too many, even an empty one: [[]] passes with 2
    // levels and fails with 1.
    if (levels <= 0)
        return true;
    for (const Json &child : value) {
        if (deeperThan(child, levels - 1))
            return true;
    }
    return false;
}

} // namespace

Json parseOrderedJson(std::string_view text)
{
    OrderedJsonBuilder builder;
    if (!Json::sax_parse(text, &builder))
        return Json(Json::value_t::discarded);
    return builder.takeResult();
}

Result<Json, std::string> parseCappedJson(std::string_view text, JsonCaps caps)
{
    if (text.size() > caps.maxBytes)
        return Failure{std::string(largerPrefix) + sizeText(caps.maxBytes)};
    OrderedJsonBuilder builder(caps.maxDepth);
    if (!Json::sax_parse(text, &builder))
        return Failure{builder.error()};
    return Success{builder.takeResult()};
}

bool isCapsRefusal(std::string_view why)
{
    return why.starts_with(deeperPrefix) || why.starts_with(largerPrefix);
}

std::optional<std::string> checkJsonCaps(const Json &value, JsonCaps caps)
{
    // Depth goes first because dump recurses into nested values, while this check stops at the
    // limit.
    if (deeperThan(value, caps.maxDepth))
        return deeperText(caps.maxDepth);
    // The size is that of the compact text. Invalid UTF-8 in a string would make dump throw by
    // default; `replace` writes a substitute character instead.
    if (value.dump(-1, ' ', false, Json::error_handler_t::replace).size() > caps.maxBytes)
        return std::string(largerPrefix) + sizeText(caps.maxBytes);
    return std::nullopt;
}

} // namespace tavrolo::common
