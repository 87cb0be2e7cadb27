#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_by_id_loader.h"

#include <QWidget>

namespace tavrolo::training_details_view {

/// The page that loads a session by its id and then shows its details: the loading bike, the
/// not-found text, or the error with "Retry".
class TrainingSessionDetailsWithQuery final : public QWidget
{
    Q_OBJECT

public:
    TrainingSessionDetailsWithQuery(QString sessionId,
                                    runtime::ServiceRegistry &registry,
                                    SessionReader reader,
                                    QWidget *parent = nullptr);

    [[nodiscard]] SessionByIdLoader &loader() { return m_loader; }

private:
    void showState();
    QWidget *messageColumn(const QString &title, const QString &text, bool isError);

    runtime::ServiceRegistry &m_registry;
    SessionByIdLoader m_loader;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::training_details_view
