#pragma once

#include "runtime/runtime_fwd.h"

#include <QSet>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::zone_revisions {

class ZoneRevisionManagerController;
class ZoneRevisionTile;

/// The "Zone Revisions" page: the timeline filters, then the revisions of the chosen sport and
/// zone type. Its controller stays registered under zoneRevisionManagerTag, so the page opens
/// on the timeline chosen last.
class ZoneRevisionManagerPage final : public QWidget
{
    Q_OBJECT

public:
    explicit ZoneRevisionManagerPage(QWidget *parent = nullptr);
    ZoneRevisionManagerPage(runtime::ServiceRegistry &registry, QWidget *parent);
    ~ZoneRevisionManagerPage() override;

    [[nodiscard]] ZoneRevisionManagerController &controller() const { return *m_controller; }

    /// The create dialog, as the title bar's button opens it.
    void showCreateDialog();

private:
    QWidget *buildTitleBar();
    QWidget *buildFilters();
    void rebuildList();
    void syncLastOpened();

    std::shared_ptr<ZoneRevisionManagerController> m_controller;
    QVBoxLayout *m_list;
    QList<ZoneRevisionTile *> m_tiles;
    QSet<QString> m_openIds;
};

} // namespace tavrolo::zone_revisions
