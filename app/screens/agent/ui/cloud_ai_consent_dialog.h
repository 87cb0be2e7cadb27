#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavrolo::agent_ui {

/// The disclosure of what the cloud AI service is sent and keeps, with its privacy link, shown
/// before the first cloud AI request. Closes with true only on the accept button.
class CloudAiConsentDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit CloudAiConsentDialog(QWidget *parent = nullptr);

    /// Over the context's window, which the barrier does not close; false when the context has
    /// gone or the user did not accept.
    static QCoro::Task<bool> show(QPointer<QObject> context);

private:
    void openPrivacyPolicy();
};

/// Installs the dialog as the consent prompt the cloud AI callers show.
void registerCloudAiConsentDialog(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_ui
