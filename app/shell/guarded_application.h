#pragma once

#include <QApplication>

namespace tavrolo::shell {

/// The application object: an exception escaping an event handler ends in the uncaught
/// error handler and the application keeps running.
class GuardedApplication final : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

/// Installs the handler that logs "Uncaught zone error: type=…, message=…" at error level
/// and forwards the error to the crash reporter.
void installUncaughtErrorLogging();

} // namespace tavrolo::shell
