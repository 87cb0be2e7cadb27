#include "common/ordered_json_parse.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrolo::common {

namespace {

using Json = nlohmann::ordered_json;

/// One map or list being read; a map's members stay apart from their keys until it closes, so
/// no member is copied while the map grows.
struct OpenValue
{
    bool isMap = false;
    std::vector<std::pair<std::string, Json>> members;
    Json::array_t elements;
    std::string pendingKey;
};

// Duplicate keys keep their first place and take the last value, as the library's maps do.
Json mapOf(std::vector<std::pair<std::string, Json>> &members)
{
    constexpr std::size_t linearSearchLimit = 16;
    Json map = Json::object();
    auto &object = map.get_ref<Json::object_t &>();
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
            place->second = std::move(value);
            continue;
        }
        object.emplace_back(std::move(key), std::move(value));
        if (!searchLinearly)
            placeOfKey.emplace(object.back().first, object.size() - 1);
    }
    return map;
}

class OrderedJsonBuilder final : public nlohmann::json_sax<Json>
{
public:
    bool null() override { return add(nullptr); }

    bool boolean(bool value) override { return add(value); }

    bool number_integer(number_integer_t value) override { return add(value); }

    bool number_unsigned(number_unsigned_t value) override { return add(value); }

    bool number_float(number_float_t value, const string_t &) override { return add(value); }

    bool string(string_t &value) override { return add(std::move(value)); }

    bool binary(binary_t &value) override { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override
    {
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
        Json map = mapOf(m_open.back().members);
        m_open.pop_back();
        return add(std::move(map));
    }

    bool start_array(std::size_t) override
    {
        m_open.emplace_back();
        return true;
    }

    bool end_array() override
    {
        Json list(std::move(m_open.back().elements));
        m_open.pop_back();
        return add(std::move(list));
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

    Json takeResult() { return std::move(m_result); }

private:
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
};

} // namespace

Json parseOrderedJson(std::string_view text)
{
    OrderedJsonBuilder builder;
    if (!Json::sax_parse(text, &builder))
        return Json(Json::value_t::discarded);
    return builder.takeResult();
}

} // namespace tavrolo::common
