#pragma once

#include "common/result.h"
#include "data/database/saved_routes_table.h"
#include "features/routes/save_route.h"
#include "features/training/model/training_session.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::routes {

/// How a save or an add ended: the snackbar text and whether the dialog closes.
struct SessionRouteOutcome
{
    bool succeeded = false;
    QString message;

    bool operator==(const SessionRouteOutcome &) const = default;
};

/// The save-as-route dialog without widgets: the name, its default and the running save.
class SaveAsRouteForm final
{
public:
    using Saver = std::function<QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>>(
        QString name)>;

    SaveAsRouteForm(training::TrainingSession session, Saver saver);

    /// Fills the name with the session's default name the first time only, so edits survive.
    void applyDefaultName();

    QString name;

    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    [[nodiscard]] const training::TrainingSession &session() const { return m_session; }

    /// None when nothing starts: a blank name, or a save already running.
    static QCoro::Task<std::optional<SessionRouteOutcome>>
    save(std::shared_ptr<SaveAsRouteForm> form);

private:
    training::TrainingSession m_session;
    Saver m_saver;
    bool m_hasSetDefaultName = false;
    bool m_isSaving = false;
};

/// The add-to-my-routes dialog without widgets: the saved routes, the pick and the running add.
class AddToRouteForm final
{
public:
    using Loader = std::function<QCoro::Task<std::vector<database::SavedRoute>>()>;
    /// Stores the match and the section efforts of the session on the route; throws its error.
    using Adder = std::function<QCoro::Task<void>(database::SavedRoute route)>;

    enum class RoutesState { Loading, Failed, Empty, Listed };

    AddToRouteForm(training::TrainingSession session, Loader loader, Adder adder);

    /// Reads the routes once.
    static QCoro::Task<void> load(std::shared_ptr<AddToRouteForm> form);

    [[nodiscard]] RoutesState routesState() const;

    [[nodiscard]] const std::vector<database::SavedRoute> &routes() const { return m_routes; }

    /// "Error loading routes: <error>" after a failed read.
    [[nodiscard]] const QString &loadError() const { return m_loadError; }

    void select(const QString &routeId);

    [[nodiscard]] const std::optional<database::SavedRoute> &selectedRoute() const
    {
        return m_selected;
    }

    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    [[nodiscard]] bool canAdd() const { return m_selected.has_value() && !m_isSaving; }

    /// None when nothing starts: no route picked, or an add already running.
    static QCoro::Task<std::optional<SessionRouteOutcome>>
    add(std::shared_ptr<AddToRouteForm> form);

private:
    training::TrainingSession m_session;
    Loader m_loader;
    Adder m_adder;
    bool m_loading = true;
    QString m_loadError;
    std::vector<database::SavedRoute> m_routes;
    std::optional<database::SavedRoute> m_selected;
    bool m_isSaving = false;
};

/// The text of the empty route list.
[[nodiscard]] QString noSavedRoutesText();

} // namespace tavrolo::routes
