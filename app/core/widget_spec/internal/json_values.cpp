/*
 * Compares and hashes JSON by value, and names JSON types for error messages. jsonEquals and
 * jsonHash walk lists and maps recursively and must change together: values that compare equal
 * have to hash equally, at every depth.
 */
#include "core/widget_spec/internal/json_values.h"

#include <QHashFunctions>
#include <QStringList>

namespace tavrolo::widget_spec::internal {

namespace {

bool sameNumber(const Json &a, const Json &b)
{
    // One real is enough to compare both as reals, so an integer beyond 2^53 is rounded first:
    // 9007199254740993 equals 9007199254740992.0.
    if (a.is_number_float() || b.is_number_float())
        return a.get<double>() == b.get<double>();
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        const Json &unsignedOne = a.is_number_unsigned() ? a : b;
        const Json &signedOne = a.is_number_unsigned() ? b : a;
        const auto s = signedOne.get<std::int64_t>();
        // The sign is tested before the cast, which would otherwise make -1 equal to
        // 18446744073709551615.
        return s >= 0 && static_cast<std::uint64_t>(s) == unsignedOne.get<std::uint64_t>();
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

} // namespace

QString jsonTypeName(const Json &value)
{
    // The library calls every number "number", which would not explain why 1.5 is refused where an
    // integer is expected.
    if (value.is_number_integer())
        return QStringLiteral("integer");
    if (value.is_number_float())
        return QStringLiteral("real number");
    return QString::fromUtf8(value.type_name());
}

} // namespace tavrolo::widget_spec::internal

namespace tavrolo::widget_spec {

bool jsonEquals(const Json &a, const Json &b)
{
    // Numbers come before the type test because 5 may be stored as signed, unsigned or real, and
    // those types differ.
    if (a.is_number() && b.is_number())
        return internal::sameNumber(a, b);
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonEquals(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Keys are unique, so with equal sizes it is enough to find each entry of one map in the
        // other.
        for (const auto &[key, value] : a.items()) {
            const auto other = b.find(key);
            if (other == b.end() || !jsonEquals(value, *other))
                return false;
        }
        return true;
    }
    return a == b;
}

std::size_t jsonHash(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
        // Hash every number as a real so that 5 and 5.0, which are equal, hash equally.
        const double real = value.get<double>();
        return std::hash<double>{}(real == 0.0 ? 0.0 : real);
    }
    case Json::value_t::array: {
        std::size_t seed = 0xa11a7;
        for (const Json &element : value)
            seed = hashCombine(seed, jsonHash(element));
        return seed;
    }
    case Json::value_t::object: {
        // Entry hashes are summed so that the order of keys does not matter.
        std::size_t sum = 0x0b1ec7;
        // Key and value are combined before summing, which ties each value to its key.
        for (const auto &[key, element] : value.items())
            sum += hashCombine(std::hash<std::string>{}(key), jsonHash(element));
        return sum;
    }
    default:
        // Strings, booleans and null compare with the library's own equality, so its hash fits
        // them.
        return std::hash<Json>{}(value);
    }
}

} // namespace tavrolo::widget_spec
