#pragma once

#include "common/result.h"
#include "data/database/saved_routes_table.h"
#include "features/routes/gpx_error.h"
#include "features/routes/gpx_route_files.h"
#include "runtime/runtime_fwd.h"
#include "screens/routes/ui/route_editor_page.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace tavrolo::maps {
class TileProvider;
}

namespace tavrolo::routes {

class MyRoutesController;
class RouteListTile;
class RouteMapWidget;

/// What the saved-routes page reaches outside itself; fromRegistry() gives the application's.
struct MyRoutesPageServices
{
    std::shared_ptr<MyRoutesController> controller{};
    std::function<QCoro::Task<common::Result<std::optional<ImportedGpxRoute>, GpxError>>()>
        importGpx{};
    /// Opens the route editor titled "Route Editor".
    std::function<void(RouteEditorPageArguments)> openEditor{};
    /// Opens a saved route's page; without it the rows offer no "Open".
    std::function<void(const database::SavedRoute &)> openRoute{};
    /// Makes the preview's tile source; the street-map tiles when empty.
    std::function<maps::TileProvider *()> tiles{};
    /// The width the phone-size rule reads; the page's window width when empty.
    std::function<int()> windowWidth{};

    /// Registers a controller over the registered relational database when there is none
    /// (which starts its first load); the controller then stays for the run.
    [[nodiscard]] static MyRoutesPageServices fromRegistry(runtime::ServiceRegistry &registry);
};

/// The saved routes: a preview map of the selected route over the list, and the entries for a
/// new route or a GPX file; the empty and failure states.
class MyRoutesListPage final : public QWidget
{
    Q_OBJECT

public:
    /// onGoToSessions is the empty page's "Go to Sessions"; without it that button is left out.
    explicit MyRoutesListPage(std::function<void()> onGoToSessions,
                              MyRoutesPageServices services = {},
                              QWidget *parent = nullptr);
    ~MyRoutesListPage() override;

    [[nodiscard]] RouteMapWidget *previewMap() const { return m_map; }

    /// "+ New Route": the editor with no name and no points.
    void openNewRoute();
    /// "Import GPX": the picked file's route in the editor; a failure shows a snackbar.
    QCoro::Task<void> importGpx();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void syncList();
    void syncPreview();
    [[nodiscard]] int windowWidth() const;
    [[nodiscard]] QWidget *creationButtons(QWidget *parent);
    QWidget *buildLoading();
    QWidget *buildError();
    QWidget *buildEmpty();
    QWidget *buildList();

    std::function<void()> m_onGoToSessions;
    MyRoutesPageServices m_services;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_listButtons = nullptr;
    QWidget *m_emptyButtons = nullptr;
    QWidget *m_previewBox = nullptr;
    QStackedLayout *m_previewStack = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_previewLoading = nullptr;
    RouteMapWidget *m_map = nullptr;
    QVBoxLayout *m_rows = nullptr;
    std::vector<RouteListTile *> m_tiles;
    quint64 m_shownRoutes = ~quint64{0};
    quint64 m_shownCounts = ~quint64{0};
    std::optional<QString> m_previewRouteId;
};

} // namespace tavrolo::routes
