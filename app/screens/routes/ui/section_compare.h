#pragma once

#include "common/date_time.h"
#include "data/database/section_efforts_table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::routes {

/// At most this many efforts are compared at once.
inline constexpr std::size_t maxComparedEfforts = 5;
/// A comparison starts with this many of the fastest efforts chosen.
inline constexpr std::size_t initiallyComparedEfforts = 3;

using EffortIdSet = std::set<QString>;

/// Fastest first; an effort without a duration counts as 2^30 s and so comes last. Stable.
[[nodiscard]] std::vector<database::SectionEffort>
effortsByDuration(std::vector<database::SectionEffort> efforts);

/// The ids of the first `count` efforts of the list.
[[nodiscard]] EffortIdSet firstEffortIds(const std::vector<database::SectionEffort> &efforts,
                                         std::size_t count = initiallyComparedEfforts);

/// Selecting adds the id only while fewer than five are chosen; deselecting removes it.
[[nodiscard]] EffortIdSet
toggledEffortIds(EffortIdSet chosen, const QString &effortId, bool selected);

/// The chosen efforts in the order of the list.
[[nodiscard]] std::vector<database::SectionEffort>
chosenEfforts(const std::vector<database::SectionEffort> &efforts, const EffortIdSet &chosen);

/// "05 Mar 2025"; "-" without a date.
[[nodiscard]] QString formatEffortDate(const std::optional<common::DateTime> &date);

/// The whole difference with "+" from 1 up, then the suffix: "+12s", "0s", "-7s"; "-" when
/// either value is absent.
[[nodiscard]] QString formatDeltaInt(std::optional<std::int64_t> value,
                                     std::optional<std::int64_t> baseline,
                                     const QString &suffix = {});

/// The difference with one decimal and "+" above 0: "+3.5", "0.0", "-1.2"; "-" when either
/// value is absent.
[[nodiscard]] QString formatDeltaDouble(std::optional<double> value,
                                        std::optional<double> baseline);

/// How one screen writes the values of a comparison card; the differences are the same on
/// every screen except for the time's unit.
struct CompareFormatterSet
{
    std::function<QString(std::optional<std::int64_t>)> time{};
    std::function<QString(std::optional<double>)> pace{};
    std::function<QString(std::optional<std::int64_t>)> heartRate{};
    std::function<QString(std::optional<double>)> power{};
    std::function<QString(std::optional<double>)> cadence{};
    QString timeDeltaSuffix{};
};

/// The route page's panel: pace in seconds with one decimal, plain numbers, "+12s".
[[nodiscard]] CompareFormatterSet routePanelCompareFormatters();
/// The section page: pace as minutes, units after the values, differences without a unit.
[[nodiscard]] CompareFormatterSet sectionPageCompareFormatters();

struct CompareRowText
{
    QString label;
    QString value;
    QString delta;

    bool operator==(const CompareRowText &) const = default;
};

struct CompareCardText
{
    QString date;
    bool isBaseline = false;
    std::vector<CompareRowText> rows;

    bool operator==(const CompareCardText &) const = default;
};

/// One card per effort in the given order; the first is the baseline, whose differences all
/// read "-".
[[nodiscard]] std::vector<CompareCardText>
compareCardTexts(const std::vector<database::SectionEffort> &chosen,
                 const CompareFormatterSet &formatters);

/// Shown instead of the cards while fewer than two efforts are chosen.
[[nodiscard]] QString compareHintText();

} // namespace tavrolo::routes
