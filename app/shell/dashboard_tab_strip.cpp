/*
 * Turns the home controller's dashboard names into a row of tabs inside a scroll area and hands
 * taps and long presses back out. A change of the name list or of the selection runs sync(), which
 * throws the tabs away and builds them anew, so a tab never has to update its own name or state. A
 * tab reports gestures through two callbacks that sync() fills in: a tap goes to the controller, a
 * long press to the callback given to the strip. Scrolling to the current tab is put off to the
 * event loop and checked again there, because another sync() may have run in between.
 */
#include "shell/dashboard_tab_strip.h"

#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/theme_service.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

namespace tavrolo::shell {

namespace {
/// One dashboard's tab: its name over a 2-px bar, full and semibold when selected.
class DashboardPill final : public QWidget
{
public:
    DashboardPill(QString name, bool selected, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_selected(selected)
    {
        setObjectName(QStringLiteral("dashboardPill"));
        setAccessibleName(m_name);
        setCursor(Qt::PointingHandCursor);
        m_hold.setSingleShot(true);
        m_hold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        // The flag is set before the callback runs, so the release that ends the hold no longer
        // counts as a tap.
        connect(&m_hold, &QTimer::timeout, this, [this] {
            m_longPressed = true;
            if (onLongPress)
                onLongPress();
        });
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured in the semibold weight even for an unselected tab, so its width does not change
        // with the selection. The extra 22 px are the gap after the name, which paintEvent() takes
        // off again.
        const QFontMetrics metrics(font(true));
        return {metrics.horizontalAdvance(m_name) + 22, 44};
    }

    [[nodiscard]] const QString &name() const { return m_name; }

    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor color = kit::ThemeService::current().app.scheme.onSurface;
        QPainter painter(this);
        if (!m_selected)
            color.setAlphaF(0.6F);
        painter.setFont(font(m_selected));
        painter.setPen(color);
        const QFontMetrics metrics(painter.font());
        const int textWidth = width() - 22;
        // Name, 10 px gap and 2 px bar are centred as one block, whether or not the bar is drawn.
        // With a height of 44 and a font height of 18 the text starts at (44 - 18 - 12) / 2 = 7
        // and the bar at 7 + 18 + 10 = 35.
        const int textTop = (height() - metrics.height() - 12) / 2;
        painter.drawText(QRect(0, textTop, textWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_name);
        if (m_selected)
            painter.fillRect(QRect(0, textTop + metrics.height() + 10, textWidth, 2), color);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_longPressed = false;
        m_hold.start();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_hold.stop();
        // A tap needs the release inside the tab: pressing and then dragging off it cancels the
        // tap.
        if (event->button() == Qt::LeftButton && !m_longPressed && onTap
            && rect().contains(event->position().toPoint()))
            onTap();
    }

private:
    [[nodiscard]] QFont font(bool selected) const
    {
        return kit::TextStyle{.pixelSize = 15, .weight = selected ? 600 : 500, .lineHeight = 1.2}
            .font();
    }

    QString m_name;
    bool m_selected;
    QTimer m_hold;
    bool m_longPressed = false;
};
} // namespace

DashboardTabStrip::DashboardTabStrip(PillLongPress onPillLongPress, QWidget *parent)
    : QWidget(parent)
    , m_controller(runtime::ServiceRegistry::instance().tryFind<home::HomePageController>())
    , m_onPillLongPress(std::move(onPillLongPress))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("dashboardTabStrip"));
    setFixedHeight(48);
    auto *column = new QVBoxLayout(this);
    // The 1 px at the bottom keeps the scroll area off the row where paintEvent() draws the
    // dividing line.
    column->setContentsMargins(0, 4, 0, 1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(m_scroll);
    content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(0);
    // The stretch stays the last item and pushes the tabs to the left; sync() inserts in front of
    // it.
    m_row->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll);
    if (m_controller) {
        connect(
            &m_controller->dashboardNames, &runtime::RxNotifier::changed, this, [this] { sync(); });
        connect(&m_controller->selectedDashboard, &runtime::RxNotifier::changed, this, [this] {
            sync();
        });
    }
    // Needs the row and the scroll area's widget, so it comes after both are set up. Without a
    // controller the strip stays empty.
    sync();
}

QWidget *DashboardTabStrip::pill(int position) const
{
    if (position < 0 || position >= pillCount())
        return nullptr;
    return m_pills[static_cast<std::size_t>(position)];
}

void DashboardTabStrip::longPressPill(int position)
{
    // The cast holds because sync() puts nothing but DashboardPill objects into the list. The hold
    // timer is bypassed.
    if (auto *target = static_cast<DashboardPill *>(pill(position)); target && target->onLongPress)
        target->onLongPress();
}

void DashboardTabStrip::sync()
{
    // Deleting a tab also takes it out of the row's layout, so only the stretch is left there.
    for (const auto &pill : m_pills)
        delete pill.data();
    m_pills.clear();
    if (!m_controller)
        return;
    const std::vector<QString> names = m_controller->dashboardNames();
    // Without a selection this is empty: no tab compares equal to it, and the scroll below is not
    // asked for.
    const std::optional<QString> current =
        m_controller->selectedDashboard() ? std::optional(m_controller->selectedDashboardName())
                                          : std::nullopt;
    QWidget *content = m_scroll->widget();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        auto *pill = new DashboardPill(name, current == name, content);
        pill->onTap = [controller = m_controller, name] {
            runtime::fireAndForget(controller->switchToDashboard(name),
                                   QStringLiteral("Switch dashboard"));
        };
        // The rectangle is worked out when the press fires, so it includes the current scroll
        // offset.
        pill->onLongPress = [this, pill, name] {
            if (!m_onPillLongPress)
                return;
            const QRect rect(pill->mapTo(pill->window(), QPoint(0, 0)), pill->size());
            m_onPillLongPress(this, name, rect);
        };
        m_row->insertWidget(static_cast<int>(i), pill);
        m_pills.emplace_back(pill);
    }
    if (!current)
        return;
    const auto at = std::find(names.begin(), names.end(), *current);
    if (at == names.end())
        return;
    const int position = static_cast<int>(at - names.begin());
    // A rebuild that leaves the current name and its position alone must not move a strip the user
    // has scrolled. With B current in A, B, C, adding D at the end keeps (B, 1) and does nothing;
    // removing A gives (B, 0) and scrolls.
    if (m_scrolledTo == std::pair(*current, position))
        return;
    m_scrolledTo = std::pair(*current, position);
    // After the frame, once the tabs have their places.
    QTimer::singleShot(
        0, this, [this, name = *current, position] { scrollToPill(name, position); });
}

void DashboardTabStrip::scrollToPill(const QString &name, int position)
{
    QWidget *target = pill(position);
    // Drops a request overtaken by a newer one, or whose tab is gone.
    if (!target || m_scrolledTo != std::pair(name, position))
        return;
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    // Puts the tab's middle on the viewport's middle. A tab at x 400, 100 wide, in a 360 viewport
    // gives 400 + 50 - 180 = 270; one at x 16, 80 wide, gives -124, which the clamp below raises
    // to the bar's minimum.
    const int goal = target->x() + target->width() / 2 - m_scroll->viewport()->width() / 2;
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(250);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(std::clamp(goal, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DashboardTabStrip::paintEvent(QPaintEvent *)
{
    QColor line = kit::ThemeService::current().app.scheme.outline;
    line.setAlphaF(0.12F);
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

} // namespace tavrolo::shell
