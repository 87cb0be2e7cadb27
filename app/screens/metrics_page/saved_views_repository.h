#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"
#include "screens/metrics_page/saved_view.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace tavrolo::metrics_page {

/// Where the metrics page keeps its saved views.
class AbstractSavedViewsRepository
{
public:
    virtual ~AbstractSavedViewsRepository() = default;

    /// Oldest first, then by name.
    [[nodiscard]] virtual QCoro::Task<std::vector<SavedView>> loadSavedViews() = 0;
    /// Inserts the view, or overwrites the one of the same name.
    [[nodiscard]] virtual QCoro::Task<void> saveSavedView(SavedView view) = 0;
    /// Overwrites the view of that name with updatedAt now; inserts when there is none.
    [[nodiscard]] virtual QCoro::Task<void> updateSavedView(SavedView view) = 0;
    [[nodiscard]] virtual QCoro::Task<void> deleteSavedView(QString name) = 0;
};

/// The file the views were kept in before the table.
inline constexpr const char *legacySavedViewsFileName = "saved_views.json";
/// A legacy file larger than this is refused rather than read.
inline constexpr std::size_t maxLegacySavedViewsBytes = std::size_t{10} << 20;

/// The views in the table "saved_metric_views". Every operation first waits for the one-time
/// import of "saved_views.json" in the settings folder; a failed import is not recorded, so the
/// next operation tries it again.
class SqliteSavedViewsRepository final : public AbstractSavedViewsRepository
{
public:
    SqliteSavedViewsRepository(std::shared_ptr<database::TavroloDatabase> database,
                               QString settingsDirectory);
    ~SqliteSavedViewsRepository() override;

    [[nodiscard]] QCoro::Task<std::vector<SavedView>> loadSavedViews() override;
    [[nodiscard]] QCoro::Task<void> saveSavedView(SavedView view) override;
    [[nodiscard]] QCoro::Task<void> updateSavedView(SavedView view) override;
    [[nodiscard]] QCoro::Task<void> deleteSavedView(QString name) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// The views of a legacy file's text; throws SavedViewFormatError on a text that is too large,
/// nested too deep, no JSON, or no array of views.
[[nodiscard]] std::vector<SavedView> parseLegacySavedViews(const QByteArray &text);

/// Registers AbstractSavedViewsRepository as a SqliteSavedViewsRepository over the registered
/// database and the settings folder, created at its first lookup.
void registerSavedViewsRepository(runtime::ServiceRegistry &registry);

} // namespace tavrolo::metrics_page
