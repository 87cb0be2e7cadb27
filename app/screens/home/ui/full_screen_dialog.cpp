/*
 * Shows one widget's content in a large overlay frame whose rectangle follows the window size and
 * the system insets. showFullScreenDialog builds the frame, hands it the insets and opens it on
 * the overlay host, which asks placement() for the rectangle. When the insets change, an animation
 * moves m_progress from 0 to 1 and has the host lay out again at each step, so placement() reads a
 * blend of m_from and m_to. The close button ends the surface through the same host.
 */
#include "screens/home/ui/full_screen_dialog.h"

#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::home {

namespace {

constexpr int padding = 16;
constexpr int closeIconSize = 16;
constexpr double cornerRadius = 12.0;

// Blends each side on its own and rounds to whole pixels: from 0 to 25 at t = 0.5 gives 12.5,
// which std::lround takes to 13.
QMargins mix(const QMargins &from, const QMargins &to, double t)
{
    const auto at = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {at(from.left(), to.left()),
            at(from.top(), to.top()),
            at(from.right(), to.right()),
            at(from.bottom(), to.bottom())};
}

} // namespace

// The inset comes off both ends of each axis, so a 1000 x 700 window without system insets leaves
// 936 x 636. A window narrower than 64 gives a width of 0, not a negative one.
QSize fullScreenContentSize(QSize window, QMargins systemInsets)
{
    const int twice = 2 * fullScreenDialogInset;
    return {std::max(0, window.width() - twice),
            std::max(0, window.height() - twice - systemInsets.top() - systemInsets.bottom())};
}

FullScreenDialog::FullScreenDialog(std::function<QWidget *(QWidget *parent)> content,
                                   QWidget *parent)
    : QWidget(parent)
    , m_insetAnimation(new QVariantAnimation(this))
{
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::DialogInset);
    m_insetAnimation->setDuration(static_cast<int>(motion.duration.count()));
    m_insetAnimation->setEasingCurve(motion.easing);
    m_insetAnimation->setStartValue(0.0);
    m_insetAnimation->setEndValue(1.0);
    connect(m_insetAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_progress = t.toDouble();
        if (auto *host = kit::OverlayHost::of(this))
            host->relayout();
    });
    setObjectName(QStringLiteral("fullScreenDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(padding);
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->addStretch(1);
    auto *close =
        new kit::TavroloIconButton(kit::icons::close,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { kit::OverlayHost::finish(this); },
                                    .tooltip = QStringLiteral("Close"),
                                    .iconSize = closeIconSize});
    close->setObjectName(QStringLiteral("fullScreenClose"));
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    m_content = content ? content(this) : new QWidget(this);
    column->addWidget(m_content, 1);
}

void FullScreenDialog::setSystemInsets(QMargins insets)
{
    if (insets == m_to)
        return;
    // The new run starts from the insets shown now, so this line must come before m_to and
    // m_progress change. With a move from 0 to 40 half done, a new target of 10 starts at 20 and
    // does not jump.
    m_from = mix(m_from, m_to, m_progress);
    m_to = insets;
    m_progress = 0.0;
    m_insetAnimation->stop();
    m_insetAnimation->start();
}

QRect FullScreenDialog::placement(QSize area) const
{
    const QMargins edge(
        fullScreenDialogInset, fullScreenDialogInset, fullScreenDialogInset, fullScreenDialogInset);
    return QRect(QPoint(0, 0), area).marginsRemoved(mix(m_from, m_to, m_progress) + edge);
}

void FullScreenDialog::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(frame, kit::ThemeService::current().app.pageBackground);
}

std::shared_ptr<kit::SurfaceOutcome> showFullScreenDialog(
    QWidget *context, std::function<QWidget *(QWidget *parent)> content, QMargins systemInsets)
{
    kit::OverlayHost *host = kit::OverlayHost::of(context);
    auto *dialog = new FullScreenDialog(std::move(content));
    dialog->setSystemInsets(systemInsets);
    // The placement callback holds a guarded pointer, so a call after the dialog has been deleted
    // answers with an empty rectangle.
    const QPointer<FullScreenDialog> placed(dialog);
    return host->open(dialog,
                      {.barrierColor = kit::dialog_detail::kitBarrierColor(),
                       .place = [placed](const kit::PlacementInput &input) {
                           return placed ? placed->placement(input.area) : QRect();
                       }});
}

} // namespace tavrolo::home
