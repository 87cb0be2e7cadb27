#include "features/training/util/sport_classifier.h"

#include <QString>

#include <algorithm>
#include <array>

namespace tavrolo::training {

namespace {

constexpr std::array runningWords{u"run", u"jog", u"trail", u"treadmill"};

// The longer phrases are covered by the shorter words already; they stay so the list reads as
// the sports it is meant to catch.
constexpr std::array cyclingWords{u"bike",
                                  u"biking",
                                  u"cycling",
                                  u"ride",
                                  u"bicycle",
                                  u"mtb",
                                  u"spin",
                                  u"mountain biking",
                                  u"road cycling",
                                  u"indoor cycling",
                                  u"virtual cycling"};

template<std::size_t N>
bool containsAny(QStringView text, const std::array<const char16_t *, N> &words)
{
    const QString lower = text.toString().toLower();
    return std::any_of(words.begin(), words.end(), [&lower](const char16_t *word) {
        return lower.contains(QStringView(word));
    });
}

} // namespace

bool SportClassifier::isRunningType(QStringView sportType)
{
    return containsAny(sportType, runningWords);
}

bool SportClassifier::isCyclingType(QStringView sportType)
{
    return containsAny(sportType, cyclingWords);
}

} // namespace tavrolo::training
