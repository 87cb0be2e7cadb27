#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::dashboard {

/// The name a rename leads to: the entered text trimmed, or none when that is empty or the
/// current name.
[[nodiscard]] std::optional<QString> renamedDashboardName(const QString &currentName,
                                                          const QString &enteredText);

/// Asks for a dashboard's new name; onRename gets it only when the user renames to a new,
/// non-empty name. Completes when the dialog closes.
class DashboardRenameDialog final
{
public:
    static QCoro::Task<void>
    show(QWidget *context, QString currentName, std::function<void(const QString &)> onRename);
};

} // namespace tavrolo::dashboard
