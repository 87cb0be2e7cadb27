#pragma once

#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavrolo::training_details_view {

/// The dashboard's recent-training card: loads the sessions from 7 days before now to 1 day
/// after (the range read takes in one more day) once, when made, and shows the newest as the
/// recent-training card, which opens that session's details. A new card loads afresh.
class TrainingCardWithFuture final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto emptyText = "No training sessions for past week";
    static constexpr auto failedText = "Failed to load training data";

    explicit TrainingCardWithFuture(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// Whether the load has ended (with a card, the empty text or the error).
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

private:
    QCoro::Task<void> load();
    void show(QWidget *content);

    runtime::ServiceRegistry &m_registry;
    QWidget *m_content = nullptr;
    bool m_loaded = false;
};

} // namespace tavrolo::training_details_view
