/*
 * Builds an ordered JSON tree from the parser's events instead of using the library's own ordered
 * decoding, so that large objects avoid a key scan per insertion. Each value goes through insert,
 * which places it in the innermost open container or makes it the root; opening a container also
 * pushes it on a stack, and closing pops it. A handler that returns false stops the parse, and
 * parseJsonMap turns that into a failure.
 */
#include "features/training/model/model_json.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrolo::training {

namespace {

using Json = nlohmann::ordered_json;

// Counts open containers including the root: the 64th opens, the 65th ends the parse.
constexpr std::size_t kMaxDepth = 64;
// Below this many keys a linear search is cheaper than keeping a hash index.
constexpr std::size_t kIndexFrom = 16;

// The member names below are the SAX interface that nlohmann's parser calls.
// NOLINTBEGIN(readability-identifier-naming)
class OrderedJsonBuilder final // NOLINT(bugprone-exception-escape): only allocation can throw
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return place(Json(nullptr)); }

    bool boolean(bool value) { return place(Json(value)); }

    bool number_integer(number_integer_t value) { return place(Json(value)); }

    bool number_unsigned(number_unsigned_t value) { return place(Json(value)); }

    bool number_float(number_float_t value, const string_t & /*text*/)
    {
        return place(Json(value));
    }

    bool string(string_t &value) { return place(Json(std::move(value))); }

    // JSON text has no binary values; the parser interface still requires the handler.
    bool binary(binary_t & /*value*/) { return false; }

    bool start_object(std::size_t /*count*/) { return open(Json::object()); }

    bool start_array(std::size_t /*count*/) { return open(Json::array()); }

    bool end_object() { return close(); }

    bool end_array() { return close(); }

    bool key(string_t &value)
    {
        // Held until the member's value arrives; insert consumes it before a nested object can
        // deliver keys of its own.
        m_key = std::move(value);
        return true;
    }

    bool parse_error(std::size_t position,
                     const std::string & /*token*/,
                     const nlohmann::detail::exception & /*error*/)
    {
        m_errorPosition = position;
        return false;
    }

    // NOLINTEND(readability-identifier-naming)

    [[nodiscard]] Json takeRoot() { return std::move(m_root); }

    [[nodiscard]] std::size_t errorPosition() const { return m_errorPosition; }

private:
    struct Frame
    {
        Json *container;
        // Key to position in the object, filled lazily by findKey. Positions survive reallocation
        // of the object's storage, and no member is ever removed.
        std::unordered_map<std::string, std::size_t> index;
    };

    bool open(Json container)
    {
        if (m_stack.size() >= kMaxDepth) {
            return false;
        }
        // Inserting comes before pushing, since insert targets the top of the stack, which must
        // still be the parent.
        Json *placed = insert(std::move(container));
        m_stack.push_back(Frame{placed, {}});
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    bool place(Json value)
    {
        insert(std::move(value));
        return true;
    }

    // A container stays at its address while it is open: its parent only grows after it
    // closes.
    Json *insert(Json value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame &top = m_stack.back();
        if (top.container->is_array()) {
            auto &array = top.container->get_ref<Json::array_t &>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto &object = top.container->get_ref<Json::object_t &>();
        if (const auto found = findKey(top, object)) {
            auto &slot = (object.begin() + static_cast<std::ptrdiff_t>(*found))->second;
            slot = std::move(value);
            return &slot;
        }
        // With 15 members stored, findKey has just indexed them as 0 to 14, and the 16th is added
        // here as 15; later keys must enter the index too, or their duplicates would go unnoticed.
        if (!top.index.empty() || object.size() + 1 >= kIndexFrom) {
            top.index.emplace(m_key, object.size());
        }
        // Appending directly skips the linear duplicate search of the map's own emplace; findKey
        // has already ruled a duplicate out. It moves the key away, so the index entry above has
        // to be made first.
        object.emplace_back(std::move(m_key), std::move(value));
        return &object.back().second;
    }

    std::optional<std::size_t> findKey(Frame &frame, const Json::object_t &object)
    {
        if (object.size() + 1 < kIndexFrom) {
            for (std::size_t i = 0; i < object.size(); ++i) {
                if ((object.begin() + static_cast<std::ptrdiff_t>(i))->first == m_key) {
                    return i;
                }
            }
            return std::nullopt;
        }
        if (frame.index.empty()) {
            for (std::size_t i = 0; i < object.size(); ++i) {
                frame.index.emplace((object.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
            }
        }
        const auto found = frame.index.find(m_key);
        if (found == frame.index.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    Json m_root;
    std::vector<Frame> m_stack;
    std::string m_key;
    std::size_t m_errorPosition = 0;
};

} // namespace

MapResult<nlohmann::ordered_json> parseJsonMap(std::string_view text)
{
    OrderedJsonBuilder builder;
    if (!Json::sax_parse(text, &builder)) {
        return common::Failure{MapReadFailure{
            QString(),
            QStringLiteral("well-formed JSON nested at most %1 deep (stopped near byte %2)")
                .arg(kMaxDepth)
                .arg(builder.errorPosition())}};
    }
    return builder.takeRoot();
}

} // namespace tavrolo::training
