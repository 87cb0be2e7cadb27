#pragma once

namespace tavrolo::common {

/// The member of the object under the key; null when it has none or is no object at all.
template<typename Json>
[[nodiscard]] const Json *jsonMember(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

/// As jsonMember, but a member that holds null counts as missing.
template<typename Json>
[[nodiscard]] const Json *presentJsonMember(const Json &object, const char *key)
{
    const Json *member = jsonMember(object, key);
    return member == nullptr || member->is_null() ? nullptr : member;
}

} // namespace tavrolo::common
