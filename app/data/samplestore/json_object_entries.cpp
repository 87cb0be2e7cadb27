/*
 * Reads a JSON object's direct members through the parser's event callbacks, without building a
 * document tree. The handler tracks nesting depth, remembers the latest top-level key and stores
 * each value that arrives at depth 1. decodeJsonObjectEntries runs the parse, turns a syntax error
 * or a root that is no object into a failure, and otherwise moves the entries out.
 */
#include "data/samplestore/json_object_entries.h"

#include <unordered_map>

namespace tavrolo::samplestore {

namespace {

using Json = nlohmann::ordered_json;

/// Collects the top-level members; nested containers are skipped and stand as empty ones.
class EntriesHandler final : public nlohmann::json_sax<Json>
{
public:
    bool null() override { return member(Json()); }

    bool boolean(bool value) override { return member(Json(value)); }

    bool number_integer(number_integer_t value) override { return member(Json(value)); }

    bool number_unsigned(number_unsigned_t value) override { return member(Json(value)); }

    bool number_float(number_float_t value, const string_t & /*text*/) override
    {
        return member(Json(value));
    }

    bool string(string_t &value) override { return member(Json(std::move(value))); }

    bool binary(binary_t & /*value*/) override { return member(Json::binary({})); }

    bool start_object(std::size_t /*size*/) override
    {
        if (m_depth == 0) {
            m_rootIsObject = true;
        } else {
            // Recorded before the depth rises, while the parent's depth still counts: for
            // {"a":{"b":1}} "a" gets an empty object at depth 1, and the 1 arrives at depth 2 and
            // is dropped.
            member(Json::object());
        }
        ++m_depth;
        return true;
    }

    bool end_object() override
    {
        --m_depth;
        return true;
    }

    bool start_array(std::size_t /*size*/) override
    {
        // For a root array this stores nothing, as the depth is still 0; m_rootIsObject then stays
        // false, even for [{"a":1}].
        member(Json::array());
        ++m_depth;
        return true;
    }

    bool end_array() override
    {
        --m_depth;
        return true;
    }

    bool key(string_t &value) override
    {
        if (m_depth == 1) {
            m_key = std::move(value);
        }
        return true;
    }

    bool parse_error(std::size_t /*position*/,
                     const std::string & /*lastToken*/,
                     const nlohmann::detail::exception &error) override
    {
        m_error = QString::fromUtf8(error.what());
        return false;
    }

    [[nodiscard]] bool rootIsObject() const { return m_rootIsObject; }

    [[nodiscard]] const QString &error() const { return m_error; }

    JsonObjectEntries takeEntries() { return std::move(m_entries); }

private:
    // Returns true for skipped values too, because false would stop the parse.
    bool member(Json value)
    {
        if (m_depth != 1 || !m_rootIsObject) {
            return true;
        }
        // The map holds each key's index in m_entries, which makes a repeat cheap to find:
        // {"a":1,"b":2,"a":3} gives a=3, then b=2.
        const auto [position, inserted] = m_positions.try_emplace(m_key, m_entries.size());
        if (inserted) {
            m_entries.emplace_back(m_key, std::move(value));
        } else {
            m_entries[position->second].second = std::move(value);
        }
        return true;
    }

    int m_depth = 0;
    bool m_rootIsObject = false;
    std::string m_key;
    QString m_error;
    JsonObjectEntries m_entries;
    std::unordered_map<std::string, std::size_t> m_positions;
};

} // namespace

common::Result<JsonObjectEntries, JsonObjectError> decodeJsonObjectEntries(const std::string &text)
{
    EntriesHandler handler;
    if (!Json::sax_parse(text, &handler)) {
        return common::Failure{JsonObjectError{JsonObjectError::Kind::NotJson, handler.error()}};
    }
    // Valid JSON with another root, such as 42 or [], ends here; {} passes and gives an empty
    // list.
    if (!handler.rootIsObject()) {
        return common::Failure{JsonObjectError{JsonObjectError::Kind::NotObject, {}}};
    }
    return handler.takeEntries();
}

} // namespace tavrolo::samplestore
