#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::shell {

/// An action of the add sheet; given the context the sheet was opened from.
using AddSheetCallback = std::function<QCoro::Task<void>(QWidget *)>;

struct MobileAddSheetActions
{
    AddSheetCallback onAddDashboard{};
    AddSheetCallback onAddWidget{};
    AddSheetCallback onNewChat{};
};

/// The add sheet's rows in order: "Add widget", "Add dashboard" and, with the AI features,
/// the accent "New Tavrolo AI chat"; a row whose action is not given is left out.
struct AddSheetRow
{
    QString objectName;
    QString label;
    bool accent = false;
    AddSheetCallback action{};
};

[[nodiscard]] std::vector<AddSheetRow> addSheetRows(const MobileAddSheetActions &actions,
                                                    bool aiEnabled);

/// The narrow layout's add sheet behind the floating add button: a bottom sheet at most 600
/// wide whose action first closes it, then runs with the context and is awaited. Completes
/// when the sheet is closed and its action has run.
QCoro::Task<void>
showMobileAddSheet(QWidget *context, MobileAddSheetActions actions, bool aiEnabled);

} // namespace tavrolo::shell
