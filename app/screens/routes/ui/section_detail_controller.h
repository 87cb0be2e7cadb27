#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"
#include "runtime/rx.h"
#include "screens/routes/ui/section_compare.h"

#include <QColor>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::routes {

struct SectionDetailState
{
    bool isLoading = true;
    std::optional<QString> error{};
    /// Fastest first, those without a time last.
    std::vector<database::SectionEffort> efforts{};
    EffortIdSet chosen{};

    bool operator==(const SectionDetailState &) const = default;
};

/// The section page's state: its efforts read once, and the efforts chosen for comparison
/// (the three fastest at first, at most five).
class SectionDetailController final : public QObject
{
    Q_OBJECT

public:
    SectionDetailController(std::shared_ptr<database::TavroloDatabase> database,
                            database::RouteSection section,
                            QObject *parent = nullptr);

    /// Reads the efforts; a failure ends up in the state's error. Never throws.
    QCoro::Task<void> load();
    void toggleCompareEffort(const QString &effortId, bool selected);

    [[nodiscard]] const database::RouteSection &section() const { return m_section; }

    [[nodiscard]] runtime::Rx<SectionDetailState> &state() { return m_state; }

    /// The chosen efforts in list order.
    [[nodiscard]] std::vector<database::SectionEffort> comparedEfforts() const;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
    database::RouteSection m_section;
    runtime::Rx<SectionDetailState> m_state;
};

/// The climb of a section: "-" when absent or 0, else whole metres.
[[nodiscard]] QString sectionElevationText(std::optional<double> elevationGain);

struct PrBadge
{
    QString text;
    QColor color;

    bool operator==(const PrBadge &) const = default;
};

/// The medal of the three fastest efforts: "PR" gold, "2nd" silver, "3rd" bronze; none for
/// any other rank.
[[nodiscard]] std::optional<PrBadge> prBadgeFor(std::optional<std::int64_t> rank);

} // namespace tavrolo::routes
