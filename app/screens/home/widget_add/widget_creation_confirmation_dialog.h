#pragma once

#include "features/home/widget_creation_confirmation.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::home_widget_add {

/// The feedback a rejection carries: the text trimmed, none when blank.
[[nodiscard]] home::WidgetConfirmationResult rejectionWith(const QString &feedback);

/// Asks the user whether to store a widget the assistant proposed, over a live preview of it.
/// It stores nothing: it closes its surface with a home::WidgetConfirmationResult. Its preview's
/// controller lives under a tag of its own and goes with the dialog, so that the dashboard's
/// tile of the same widget keeps its controller.
class WidgetCreationConfirmationDialog final : public QWidget
{
    Q_OBJECT

public:
    WidgetCreationConfirmationDialog(widget_spec::TavroloWidgetSpecV2 spec,
                                     bool isUpdate,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent = nullptr);
    ~WidgetCreationConfirmationDialog() override;

    [[nodiscard]] const QString &previewTag() const { return m_tag; }

    [[nodiscard]] bool isFeedbackOpen() const { return m_feedbackOpen; }

    /// The actions, for the buttons and for tests.
    void save();
    void cancel();
    void toggleFeedback();

    /// Opens the dialog over the context; never fails, and anything but the dialog's own
    /// actions closing it (the window going away included) answers not accepted.
    static QCoro::Task<home::WidgetConfirmationResult>
    show(QPointer<QObject> context, bool isUpdate, widget_spec::TavroloWidgetSpecV2 spec);

    /// show, with the preview's controllers in the given registry.
    static QCoro::Task<home::WidgetConfirmationResult>
    showIn(runtime::ServiceRegistry &registry,
           QPointer<QObject> context,
           bool isUpdate,
           widget_spec::TavroloWidgetSpecV2 spec);

private:
    void syncFeedback();

    QString m_tag;
    runtime::ServiceRegistry &m_registry;
    kit::TavroloDenseTextField *m_feedback = nullptr;
    QWidget *m_feedbackToggle = nullptr;
    bool m_feedbackOpen = false;
};

} // namespace tavrolo::home_widget_add
