#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;

namespace tavrolo::feedback {

class FeedbackFormController;

/// The feedback form: type, message, contact e-mail, the diagnostics box and the buttons.
class FeedbackForm final : public QWidget
{
    Q_OBJECT

public:
    /// route: the name of the route that opened the form, when it has one.
    explicit FeedbackForm(std::optional<QString> route, QWidget *parent = nullptr);

    [[nodiscard]] FeedbackFormController &controller() const { return *m_controller; }

    /// Sends what the form holds, as the send button does.
    void send();

private:
    void rebuildButtons();
    void applySubmitting();

    std::optional<QString> m_route;
    FeedbackFormController *m_controller;
    QHBoxLayout *m_buttons;
    QList<QWidget *> m_inputs;
};

/// Opens the form in a dialog titled "Send feedback"; completes when it closes.
QCoro::Task<void> showFeedbackDialog(QWidget *context, std::optional<QString> route = {});

} // namespace tavrolo::feedback
