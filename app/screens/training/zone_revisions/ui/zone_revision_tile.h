#pragma once

#include "features/training/zone_revisions/zone_revision.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace tavrolo::kit {
class TavroloExpansionTile;
}

namespace tavrolo::zone_revisions {

struct ZoneRevisionTileActions
{
    std::function<void(const QString &id)> onToggle{};
    std::function<void(const ZoneRevision &)> onClone{};
    std::function<void(const QString &id)> onDelete{};
};

/// One revision of the timeline: the status dot, name, period and "CURRENT" chip in the
/// header; its zones (or the hint to open it), "Clone to new" and "Delete" when open.
class ZoneRevisionTile final : public QWidget
{
    Q_OBJECT

public:
    ZoneRevisionTile(ZoneRevision revision,
                     bool expanded,
                     ZoneRevisionTileActions actions,
                     QWidget *parent = nullptr);

    [[nodiscard]] bool isExpanded() const;

    /// The revision whose tile was opened last; the hint shows only on its tile.
    void setLastOpened(const QString &revisionId);

private:
    ZoneRevision m_revision;
    kit::TavroloExpansionTile *m_tile;
    QLabel *m_hint = nullptr;
};

} // namespace tavrolo::zone_revisions
