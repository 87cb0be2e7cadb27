/*
 * Checks a JSON value by its type; numbers and booleans, even 0 and false, count as content, as do
 * texts that merely contain blanks.
 */
#include "features/sleep/empty_series.h"

#include <string>

namespace tavrolo::sleep {

bool isEmptySeries(const nlohmann::ordered_json &value)
{
    if (value.is_null())
        return true;
    if ((value.is_object() || value.is_array()) && value.empty())
        return true;
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        return text.empty() || text == "{}" || text == "[]";
    }
    return false;
}

} // namespace tavrolo::sleep
