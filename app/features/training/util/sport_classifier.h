#pragma once

#include <QStringView>

namespace tavrolo::training {

/// Running or cycling from a free sport text, by substring: "bike run" is both, a sport
/// number written as text is neither.
class SportClassifier final
{
public:
    [[nodiscard]] static bool isRunningType(QStringView sportType);
    [[nodiscard]] static bool isCyclingType(QStringView sportType);
};

} // namespace tavrolo::training
