/*
 * Shows the planned session linked to a training session by throwing away and rebuilding one
 * content widget each time the controller reports a change. The controller holds all the state;
 * sync() turns it into a spinner, the full panel or an empty placeholder, and paintEvent() reads
 * the same state to decide on the frame. Button presses go to the controller first, and their
 * results then reach the owner through the callbacks. Unlinking is asynchronous, so the widget may
 * be gone by the time the outcome arrives.
 */
#include "screens/training/details_view/linked_planned_session_widget.h"

#include "runtime/tasks.h"
#include "screens/training/details_view/linked_planned_session_controller.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int panelPadding = 12;

// The label is made without a parent; the layout the caller adds it to gives it one, and with it
// an owner.
QWidget *badge(const QString &text, const QColor &color)
{
    QLabel *label =
        styledLabel(text, kit::TextStyle{.pixelSize = 10 * 4.0 / 3.0, .weight = 600}, color);
    label->setObjectName(QStringLiteral("linked-session-type"));
    label->setContentsMargins(6, 2, 6, 2);
    // HexArgb keeps the alpha in the colour name. The default format drops it, which would paint
    // the faint tint as a solid block hiding the text of the same colour.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                             .arg(kit::withOpacityScaled(color, 0.12).name(QColor::HexArgb)));
    return label;
}

QWidget *dot(const QColor &color)
{
    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("linked-session-dot"));
    box->setFixedSize(8, 8);
    // A radius of 4 is half the 8 pixel side, so the square is drawn as a full circle.
    box->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(color.name(QColor::HexArgb)));
    return box;
}

} // namespace

// The controller is created as a child of this widget, so Qt deletes it together with the widget
// and the raw pointer needs no cleanup.
LinkedPlannedSessionWidget::LinkedPlannedSessionWidget(runtime::ServiceRegistry &registry,
                                                       const QString &trainingSessionId,
                                                       Callbacks callbacks,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(new LinkedPlannedSessionController(registry, trainingSessionId, this))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("linked-planned-session"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Connected before load() starts, so a change reported while loading begins is not missed. The
    // sync() that follows gives the widget its first content without waiting for a signal.
    connect(m_controller, &LinkedPlannedSessionController::changed, this, [this] { sync(); });
    sync();
    runtime::fireAndForget(m_controller->load(), QStringLiteral("LinkedPlannedSessionWidget"));
}

LinkedPlannedSessionWidget::~LinkedPlannedSessionWidget() = default;

// Nothing is updated in place: icons, tooltips, colours and the enabled state are read once per
// rebuild, so a new controller state shows only after the next call.
void LinkedPlannedSessionWidget::sync()
{
    if (m_content) {
        // Hidden at once so the panel is measured without it; deleted later as the change may
        // come from one of its buttons.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    const auto &c = *m_controller;
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *content = new QWidget;
    // Loading is tested before content, so a reload shows the spinner even when content is already
    // there. paintEvent() applies the same precedence and draws no frame around it.
    if (c.isLoading()) {
        content->setFixedSize(20, 20);
        auto *spinner =
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, 2.0, std::nullopt, content);
        spinner->setGeometry(0, 0, 20, 20);
    } else if (c.hasContent()) {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
        column->setSpacing(0);

        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(iconLabel(linkIcon, 16, theme.scheme.primary));
        QLabel *title = styledLabel(QStringLiteral("Linked to Planned Session"),
                                    theme.text.titleSmall.withWeight(600),
                                    theme.scheme.primary);
        top->addWidget(title);
        // The label is optional. Without one the comparison is false, so the badge takes the muted
        // colour and an empty text.
        const bool automatic = c.linkTypeLabel() == QStringLiteral("Auto");
        top->addWidget(badge(c.linkTypeLabel().value_or(QString()),
                             // The scheme's secondary is a surface tone in the dark theme.
                             automatic ? theme.scheme.primary
                                       : kit::withOpacityScaled(theme.scheme.onSurface, 0.75)),
                       0,
                       Qt::AlignVCenter);
        top->addStretch(1);
        // The button is disabled while an unlink is running so that a second one can't be started
        // from it. Its handler captures this, which holds because the button is a descendant of
        // the widget.
        auto *unlinkButton =
            new kit::TavroloIconButton(unlinkIcon,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed = [this] { runtime::fireAndForget(unlink()); },
                                        .tooltip = QStringLiteral("Unlink Session"),
                                        .iconSize = 14,
                                        .enabled = !c.isUnlinking()});
        unlinkButton->setObjectName(QStringLiteral("linked-session-unlink"));
        top->addWidget(unlinkButton);
        column->addLayout(top);
        column->addSpacing(8);

        auto *middle = new QHBoxLayout;
        middle->setSpacing(8);
        const bool dark = theme.scheme.brightness == kit::Brightness::Dark;
        // The template here and the plan further down are dereferenced unchecked; this branch
        // relies on hasContent() meaning that both are present.
        middle->addWidget(dot(workoutTypeColor(c.sessionTemplate()->workoutType, dark)));
        QLabel *templateTitle = styledLabel(c.sessionTemplate()->title,
                                            theme.text.bodyMedium.withWeight(500),
                                            theme.scheme.onSurface);
        // With the Ignored policy the text's own width no longer counts, so a long title is cut
        // off at the space left over instead of widening the panel.
        templateTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(templateTitle, 1);
        column->addLayout(middle);
        column->addSpacing(4);

        auto *bottom = new QHBoxLayout;
        QLabel *scheduled =
            styledLabel(QStringLiteral("Scheduled: ")
                            + linkScheduledDateText(c.plannedSession()->scheduledDate),
                        theme.text.bodySmall,
                        kit::withOpacityScaled(theme.scheme.onSurface, 0.7));
        scheduled->setObjectName(QStringLiteral("linked-session-scheduled"));
        bottom->addWidget(scheduled, 1);
        auto *graphButton = new kit::TavroloIconButton(
            c.showTemplateGraph() ? hideGraphIcon : showGraphIcon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this] { toggleGraph(); },
             .tooltip = c.showTemplateGraph() ? QStringLiteral("Hide Template Graph")
                                              : QStringLiteral("Show Template Graph"),
             .iconSize = 14});
        graphButton->setObjectName(QStringLiteral("linked-session-graph"));
        bottom->addWidget(graphButton);
        column->addLayout(bottom);
    } else {
        // A zero-sized child, together with the layout's zero margins, lets the block take up no
        // room when there is nothing to show.
        content->setFixedSize(0, 0);
    }
    m_content = content;
    // Adding the content to the layout makes this widget its parent. Until then it has no owner.
    layout()->addWidget(content);
    // The frame is painted by this widget and not by the content, so it has to be redrawn when the
    // state behind it changes.
    update();
}

// The controller switches first and the callback receives exactly what it returned, so an owner
// that reads controller() from the callback meets the switched state.
void LinkedPlannedSessionWidget::toggleGraph()
{
    const auto shown = m_controller->toggleTemplateGraph();
    if (m_callbacks.onTemplateGraphToggled) {
        m_callbacks.onTemplateGraphToggled(shown);
    }
}

QCoro::Task<void> LinkedPlannedSessionWidget::unlink()
{
    // The widget can be destroyed while the coroutine is suspended. The guarded pointer lives in
    // the coroutine frame and becomes null then, so it must be checked before any member is used
    // again.
    QPointer<LinkedPlannedSessionWidget> self(this);
    const UnlinkOutcome outcome = co_await m_controller->unlink();
    if (!self) {
        co_return;
    }
    switch (outcome) {
    // Without a link there is nothing to report, so this outcome stays silent and the owner is not
    // called.
    case UnlinkOutcome::NoLink:
        break;
    case UnlinkOutcome::NoRepository:
        kit::showTavroloErrorSnackbar(this,
                                      QStringLiteral("Session link repository not available"));
        break;
    case UnlinkOutcome::Unlinked:
        // The message goes out before the callback, while the widget it is attached to is known to
        // exist.
        kit::showTavroloSuccessSnackbar(this, QStringLiteral("Session unlinked successfully"));
        if (m_callbacks.onUnlinked) {
            m_callbacks.onUnlinked();
        }
        break;
    case UnlinkOutcome::NothingDeleted:
    case UnlinkOutcome::Failed:
        kit::showTavroloErrorSnackbar(this, QStringLiteral("Failed to unlink session"));
        break;
    }
}

void LinkedPlannedSessionWidget::paintEvent(QPaintEvent * /*event*/)
{
    // The controller's state is read at paint time, so the frame always follows the same
    // conditions as the panel itself.
    if (!m_controller->hasContent() || m_controller->isLoading()) {
        return;
    }
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::withOpacityScaled(primary, 0.3), 1));
    painter.setBrush(kit::withOpacityScaled(primary, 0.05));
    // A one pixel pen is centred on its path, so the half pixel inset keeps the whole stroke
    // inside. On a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace tavrolo::training_details_view
