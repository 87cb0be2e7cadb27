#pragma once

#include "common/app_restart_return_to.h"

#include <QWidget>

#include <functional>

namespace tavrolo::shell {

using common::AppRestartReturnTo;

/// Holds the main window's home view and, after a soft restart, takes the user where the
/// restart asked for.
class PostRestartNavigator final : public QWidget
{
    Q_OBJECT

public:
    explicit PostRestartNavigator(QWidget *home, QWidget *parent = nullptr);
    /// Builds the home view inside this widget, where it stays.
    explicit PostRestartNavigator(const std::function<QWidget *(QWidget *parent)> &buildHome,
                                  QWidget *parent = nullptr);

private:
    void performPostRestartNavigation(AppRestartReturnTo returnTo);
};

} // namespace tavrolo::shell
