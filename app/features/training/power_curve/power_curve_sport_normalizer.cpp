#include "features/training/power_curve/power_curve_sport_normalizer.h"

#include <algorithm>
#include <array>

namespace tavrolo::training {

namespace {

struct SportKeyRule
{
    const char16_t *key;
    /// Unused places stay null.
    std::array<const char16_t *, 4> fragments;
};

// Tested in this order; the first rule with a matching fragment names the key.
constexpr std::array<SportKeyRule, 3> sportKeyRules{{
    {u"cycling", {u"cycl", u"bike", u"mtb", u"bicycle"}},
    {u"running", {u"run", u"trail_run", u"jog", nullptr}},
    {u"rowing", {u"row", u"erg", nullptr, nullptr}},
}};

} // namespace

QString normalizePowerCurveSportType(const QString &sportType)
{
    const QString text = sportType.trimmed().toLower();
    for (const SportKeyRule &rule : sportKeyRules) {
        const bool matches =
            std::any_of(rule.fragments.begin(), rule.fragments.end(), [&text](const char16_t *f) {
                return f != nullptr && text.contains(QStringView(f));
            });
        if (!text.isEmpty() && matches) {
            return QString::fromUtf16(rule.key);
        }
    }
    return QStringLiteral("other");
}

} // namespace tavrolo::training
