/*
 * Reads a section's efforts in a coroutine and publishes them with the chosen ids as one
 * observable state. load() replaces the whole state in a single set, so observers see either
 * loading, a failure or a result. toggleCompareEffort() changes just the chosen ids, and
 * comparedEfforts() derives its list from both parts on demand.
 */
#include "screens/routes/ui/section_detail_controller.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "logging/log_manager.h"

#include <QPointer>

#include <array>

namespace tavrolo::routes {

SectionDetailController::SectionDetailController(
    std::shared_ptr<database::TavroloDatabase> database,
    database::RouteSection section,
    QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_section(std::move(section))
{}

QCoro::Task<void> SectionDetailController::load()
{
    // Locals serve the coroutine across the await, since the controller may be destroyed while the
    // read is pending; the shared_ptr copy keeps the database alive until then.
    const QPointer<SectionDetailController> self(this);
    const std::shared_ptr<database::TavroloDatabase> database = m_database;
    const QString sectionId = m_section.id;
    std::vector<database::SectionEffort> efforts;
    std::optional<QString> error;
    try {
        // Thrown inside the try, so a missing database ends in the state's error like a failed
        // read.
        if (!database)
            throw std::runtime_error("No database");
        // Made before the await: GCC 12 destroys a copy made inside a co_await twice.
        auto read = getEffortsForSection(*database, sectionId);
        efforts = co_await std::move(read);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        logging::getLogger().warning(QStringLiteral("Section efforts could not be read"), *error);
    }
    // A page closed meanwhile drops the answer.
    if (!self)
        co_return;
    SectionDetailState state;
    state.isLoading = false;
    state.error = std::move(error);
    // Has to come before the move below, which takes the list away.
    state.chosen = firstEffortIds(efforts);
    state.efforts = std::move(efforts);
    self->m_state.set(std::move(state));
}

void SectionDetailController::toggleCompareEffort(const QString &effortId, bool selected)
{
    m_state.update([&](SectionDetailState &state) {
        state.chosen = toggledEffortIds(std::move(state.chosen), effortId, selected);
    });
}

std::vector<database::SectionEffort> SectionDetailController::comparedEfforts() const
{
    return chosenEfforts(m_state().efforts, m_state().chosen);
}

QString sectionElevationText(std::optional<double> elevationGain)
{
    // Only an exact 0 becomes a dash: 0.4 shows as "0 m" and 12.6 as "13 m".
    if (!elevationGain || *elevationGain == 0.0)
        return QStringLiteral("-");
    return QString::number(*elevationGain, 'f', 0) + QStringLiteral(" m");
}

std::optional<PrBadge> prBadgeFor(std::optional<std::int64_t> rank)
{
    static const std::array<PrBadge, 3> badges{{
        {QStringLiteral("PR"), QColor(0xFF, 0xD7, 0x00)},
        {QStringLiteral("2nd"), QColor(0xC0, 0xC0, 0xC0)},
        {QStringLiteral("3rd"), QColor(0xCD, 0x7F, 0x32)},
    }};
    // This check also guards the index below: rank 1 reads badges[0] and rank 3 badges[2], while 0
    // and 4 get no badge.
    if (!rank || *rank < 1 || *rank > 3)
        return std::nullopt;
    return badges[static_cast<std::size_t>(*rank - 1)];
}

} // namespace tavrolo::routes
