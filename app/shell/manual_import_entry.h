#pragma once

#include "features/training/usecases/manual_import_training_session.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::shell {

/// The import's notices as toasts in the window of the page the command ran on; once that page
/// is gone, in the window the registry's notifier finds.
class ToastImportNotices final : public training::ImportNotices
{
public:
    ToastImportNotices(QWidget *context, runtime::ServiceRegistry &registry);

    void show(training::ImportNotice notice) override;

private:
    QPointer<QWidget> m_context;
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::shell
