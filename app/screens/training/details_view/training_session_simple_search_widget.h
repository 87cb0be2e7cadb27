#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_search_controller.h"

#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::training_details_view {

struct TrainingSessionSimpleSearchOptions
{
    std::optional<training::TrainingSession> initialSession{};
    /// The chosen session, or none when the selection is cleared.
    std::function<void(const std::optional<training::TrainingSession> &)> onSessionSelected{};
};

/// The registry's database through the generic search and the training sessions table.
[[nodiscard]] SessionSearchSources
registeredSessionSearchSources(runtime::ServiceRegistry &registry);

/// A text field with a drop-down of training-session hits, from which the user picks one
/// stored session.
class TrainingSessionSimpleSearchWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingSessionSimpleSearchWidget(TrainingSessionSimpleSearchOptions options,
                                               QWidget *parent = nullptr);
    TrainingSessionSimpleSearchWidget(TrainingSessionSimpleSearchOptions options,
                                      SessionSearchSources sources,
                                      std::shared_ptr<runtime::Clock> clock,
                                      QWidget *parent = nullptr);
    ~TrainingSessionSimpleSearchWidget() override;

    [[nodiscard]] SessionSearchController &controller() const { return *m_controller; }

    [[nodiscard]] QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void rebuildPanel();

    SessionSearchController *m_controller;
    kit::TavroloDenseTextField *m_field;
    QWidget *m_clear;
    QFrame *m_panel;
    QVBoxLayout *m_panelColumn;
};

} // namespace tavrolo::training_details_view
