#pragma once

#include "common/date_time.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QLabel;

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::zone_revisions {

enum class ZoneRevisionDialogKind { Create, Clone };

struct ZoneRevisionDialogOptions
{
    ZoneRevisionDialogKind kind = ZoneRevisionDialogKind::Create;
    QString name{}; ///< the starting name
    common::DateTime startDate{};
    /// The timeline the revision joins: a start not after its open revision's is refused.
    std::vector<ZoneRevision> timeline{};
    /// Stores the revision; true when stored.
    std::function<QCoro::Task<bool>(QString name, common::DateTime startDate)> store{};
};

/// The create and clone dialogs' content: a name, a start date and the two buttons. It closes
/// its surface only after the store succeeded.
class ZoneRevisionDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit ZoneRevisionDialog(ZoneRevisionDialogOptions options, QWidget *parent = nullptr);

    [[nodiscard]] const common::DateTime &startDate() const { return m_options.startDate; }

    /// Create or Clone: a blank name or a refused date keeps the dialog open.
    QCoro::Task<void> confirm();

private:
    QCoro::Task<void> pickDate();

    ZoneRevisionDialogOptions m_options;
    kit::TavroloTextField *m_name;
    QLabel *m_date;
    QLabel *m_problem;
    bool m_storing = false;
};

/// "New zone revision" or "Clone revision" in the kit's dialog; completes when it closes.
QCoro::Task<void> showZoneRevisionDialog(QWidget *context, ZoneRevisionDialogOptions options);

} // namespace tavrolo::zone_revisions
