#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tavrolo::explorer {

class SessionExplorerState;
class SessionExplorerWorkbenchWidget;

/// The page of the training session explorer. It owns the explorer controller for as long as
/// it lives and, for that time, registers it as the explorer the session graphs report to.
class SessionExplorerPage final : public QWidget
{
    Q_OBJECT

public:
    /// Finds the relational database in the registry, which must outlive the page.
    explicit SessionExplorerPage(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~SessionExplorerPage() override;

    [[nodiscard]] SessionExplorerState &controller() const { return *m_controller; }

    [[nodiscard]] SessionExplorerWorkbenchWidget *workbench() const { return m_workbench; }

private:
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<SessionExplorerState> m_controller;
    SessionExplorerWorkbenchWidget *m_workbench;
};

} // namespace tavrolo::explorer
