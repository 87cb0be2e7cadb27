#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

class QWidget;

namespace tavrolo::settings_ui {

/// One line of the configuration sheet.
struct ConfigRow
{
    QString label;
    QString value;
};

/// The remote endpoints this build is wired to, in the sheet's order; never a key.
[[nodiscard]] std::vector<ConfigRow> appConfigRows();

/// The sheet of the endpoints, each row with a copy button; completes when it closes.
QCoro::Task<void> showAppConfigBottomSheet(QWidget *context);

} // namespace tavrolo::settings_ui
