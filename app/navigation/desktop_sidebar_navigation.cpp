/*
 * Builds the sidebar's widgets and keeps them in step with a DesktopSidebarController it owns.
 * Clicks and hovers go to the controller, its changed signal runs applyState, and applyState
 * writes width, style, labels, visibility and selection into the rows again. A toggle goes round
 * the other way: collapsedChanged starts animateTo, whose steps feed setValue and so come back
 * through changed. Sections unfold on separate runs that go straight to applySection. The per-row
 * vectors share one index, the destination's position, and the popup is made on the controller's
 * request and handed to the window's overlay host.
 */
#include "navigation/desktop_sidebar_navigation.h"

#include "build_settings.h"
#include "l10n/l10n.h"
#include "navigation/sidebar_auth_footer.h"
#include "navigation/sidebar_item_widget.h"
#include "navigation/sidebar_rules.h"
#include "navigation/sub_navigation_popup.h"
#include "platform/window_frame.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::navigation {

namespace {
constexpr double wordLeft = 16.0;
constexpr int collapseRight = 10;
constexpr double popupGap = 8.0;

/// The 44-px header: the product word and a window drag area with the collapse button, or
/// only the expand button.
class SidebarHeader final : public QWidget
{
public:
    // Both buttons are made once and share the toggle; setFrame shows one of them. The window
    // frame may be null, and presses are then passed on.
    SidebarHeader(platform::WindowFrame *frame, std::function<void()> toggle, QWidget *parent)
        : QWidget(parent)
        , m_frame(frame)
    {
        setObjectName(QStringLiteral("desktop_nav_header"));
        setFixedHeight(static_cast<int>(sidebar::headerHeight));
        m_collapse = new kit::TavroloIconButton(
            kit::icons::sidebarCollapse,
            kit::IconButtonFrame::Borderless,
            {.onPressed = toggle,
             .tooltip = l10n::L10n::pick(u"Collapse sidebar", u"Tiivistä sivupalkki")},
            this);
        m_collapse->setObjectName(QStringLiteral("desktop_nav_collapse_button"));
        m_expand = new kit::TavroloIconButton(
            kit::icons::sidebarExpand,
            kit::IconButtonFrame::Borderless,
            {.onPressed = toggle,
             .tooltip = l10n::L10n::pick(u"Expand sidebar", u"Laajenna sivupalkki")},
            this);
        m_expand->setObjectName(QStringLiteral("desktop_nav_expand_button"));
    }

    void setFrame(const sidebar::SidebarFrame &frame)
    {
        m_row = frame.headerRow;
        m_wordOpacity = frame.wordOpacity;
        m_collapse->setVisible(m_row);
        m_expand->setVisible(!m_row);
        placeButtons();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeButtons(); }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_row || m_wordOpacity <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_wordOpacity);
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        const kit::TextStyle style =
            tokens.app.text.titleSmall.withWeight(600).withColor(tokens.app.scheme.onSurface);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(QRectF(wordLeft, 0, width(), height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("tavrolo"));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Taken only where the header acts as a window drag area. When ignored, the press goes on
        // to the parent widget, as Qt does with events a child leaves.
        if (m_row && m_frame && event->button() == Qt::LeftButton)
            m_frame->startSystemMove();
        else
            event->ignore();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (m_row && m_frame)
            m_frame->toggleMaximized();
        else
            event->ignore();
    }

private:
    // In a header 240 px wide and 44 px high, a 28-px square collapse button sits at x = 240 - 10
    // - 28 = 202, y = (44 - 28) / 2 = 8. The hidden button is placed too, so it is right when
    // setFrame swaps them.
    void placeButtons()
    {
        const QSize hint = m_collapse->sizeHint();
        m_collapse->setGeometry(width() - collapseRight - hint.width(),
                                (height() - hint.height()) / 2,
                                hint.width(),
                                hint.height());
        const QSize expandHint = m_expand->sizeHint();
        m_expand->setGeometry((width() - expandHint.width()) / 2,
                              (height() - expandHint.height()) / 2,
                              expandHint.width(),
                              expandHint.height());
    }

    platform::WindowFrame *m_frame;
    kit::TavroloIconButton *m_collapse;
    kit::TavroloIconButton *m_expand;
    bool m_row = true;
    double m_wordOpacity = 1.0;
};

/// Holds a parent's sub items at a share of their height, clipped from the top, so they
/// unfold downwards.
class SectionHolder final : public QWidget
{
public:
    SectionHolder(QWidget *content, QWidget *parent)
        : QWidget(parent)
        , m_content(content)
    {
        // applySection reaches this holder through the content's parentWidget(), so the content
        // must stay its direct child.
        content->setParent(this);
        // The fixed policy makes the layout give the holder just its sizeHint height, which is how
        // the share moves the rows below.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setShare(double share)
    {
        // Runs before the equal-share return: m_share starts at 1.0, so a first call with 1.0
        // still has to set the visibility.
        const bool shown = share > 0;
        m_content->setVisible(shown);
        setVisible(shown);
        if (share == m_share)
            return;
        m_share = share;
        updateGeometry();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize hint = m_content->sizeHint();
        // Content 120 px high at a share of 0.25 gives round(120 * 0.25) = 30 px.
        return {hint.width(), static_cast<int>(std::round(hint.height() * m_share))};
    }

    // Zero width lets the sidebar shrink below the content's hint during a collapse; the height
    // equals sizeHint, so a crowded layout can't squeeze the rows.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The content keeps its full height whatever the share, so the rows are cut off by the
        // holder instead of pressed together.
        m_content->setGeometry(0, 0, width(), m_content->sizeHint().height());
    }

private:
    QWidget *m_content;
    double m_share = 1.0;
};

/// The version line, painted at its opacity.
class VersionLine final : public QWidget
{
public:
    VersionLine(QString text, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
    {
        setObjectName(QStringLiteral("desktop_nav_version"));
        setFixedHeight(static_cast<int>(sidebar::versionLineHeight));
    }

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

    [[nodiscard]] QString shownText() const { return m_opacity > 0 ? m_text : QString(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_opacity <= 0 || m_text.isEmpty())
            return;
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        QFont font = kit::ThemeService::current().app.text.bodySmall.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        painter.drawText(rect(),
                         Qt::AlignCenter,
                         painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    double m_opacity = 1.0;
};
} // namespace

DesktopSidebarNavigation::DesktopSidebarNavigation(DesktopSidebarOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("desktop_sidebar"));
    m_controller = std::make_unique<DesktopSidebarController>(m_options.destinations,
                                                              m_options.selectedPage,
                                                              m_options.collapsed,
                                                              m_options.actions,
                                                              m_options.clock);
    m_controller->setPopupHooks([this](int position) { return showPopup(position); },
                                [this] { removePopup(); });
    // setPageFilter emits changed. It runs before applyState is connected, which would otherwise
    // reach for rows that are not built yet.
    if (m_options.isPageShown)
        m_controller->setPageFilter(m_options.isPageShown);
    auto *column = new QVBoxLayout(this);
    // The 1 px at the right stays free for the separator that paintEvent draws.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildList(), 1);
    column->addWidget(buildFooter());
    // Taken before the first applyState, so that pass does not count as a change of form.
    m_wasExpandedForm = m_controller->isExpandedForm();
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_controller->setValue(value.toDouble());
    });
    connect(m_controller.get(),
            &DesktopSidebarController::changed,
            this,
            &DesktopSidebarNavigation::applyState);
    connect(m_controller.get(),
            &DesktopSidebarController::collapsedChanged,
            this,
            &DesktopSidebarNavigation::animateTo);
    // Nothing has signalled since the connections were made, so the first state is applied by
    // hand.
    applyState();
}

DesktopSidebarNavigation::~DesktopSidebarNavigation()
{
    // The popup's callbacks and the removal hook use this widget and the controller, so the popup
    // goes while both are still whole.
    m_controller->dismissPopup();
}

QWidget *DesktopSidebarNavigation::buildHeader()
{
    m_header = new SidebarHeader(m_options.windowFrame, m_options.actions.toggle, this);
    return m_header;
}

QWidget *DesktopSidebarNavigation::buildList()
{
    auto *scroll = new QScrollArea(this);
    // applyState looks the list up by this name to set its margins; renamed here alone, the
    // margins would no longer follow v.
    scroll->setObjectName(QStringLiteral("desktop_nav_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The sidebar paints its own background under the list.
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setSpacing(static_cast<int>(sidebar::itemGap));
    // Ascending order makes the vectors' index equal to the destination's position.
    for (int i = 0; i < static_cast<int>(m_controller->destinations().size()); ++i)
        addDestination(rows, i);
    rows->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

// Adds one entry to each per-row vector, leaves included: a leaf gets an empty sub list and a
// section that stays closed. Leaving a push out would shift the indexes of the rows after it.
void DesktopSidebarNavigation::addDestination(QVBoxLayout *rows, int position)
{
    const TavroloDestination &destination =
        m_controller->destinations()[static_cast<size_t>(position)];
    auto *item = new SidebarItemWidget(
        destination.icon, shownDestinationLabel(destination.label), !destination.children.empty());
    item->setObjectName(QStringLiteral("desktop_nav_item_") + QString::number(position));
    connect(item, &SidebarItemWidget::clicked, this, [this, position] {
        m_controller->clickItem(position);
    });
    connect(item, &SidebarItemWidget::hoverChanged, this, [this, position](bool hovered) {
        m_controller->hoverItem(position, hovered);
    });
    rows->addWidget(item);
    m_items.push_back(item);
    auto *subList = new QWidget;
    auto *subRows = new QVBoxLayout(subList);
    // The gap above the first sub item belongs to the list's own height, so it folds away with it.
    subRows->setContentsMargins(0, static_cast<int>(sidebar::itemGap), 0, 0);
    subRows->setSpacing(static_cast<int>(sidebar::itemGap));
    std::vector<SidebarItemWidget *> subItems;
    for (int j = 0; j < static_cast<int>(destination.children.size()); ++j) {
        const TavroloDestination &child = destination.children[static_cast<size_t>(j)];
        auto *sub =
            new SidebarItemWidget(child.icon, shownDestinationLabel(child.label), false, subList);
        connect(sub, &SidebarItemWidget::clicked, this, [this, position, j] {
            m_controller->clickSubItem(position, j);
        });
        subRows->addWidget(sub);
        subItems.push_back(sub);
    }
    rows->addWidget(new SectionHolder(subList, this));
    m_subLists.push_back(subList);
    m_subItems.push_back(std::move(subItems));
    // Starts from the controller's answer, so a parent that is open at the start does not unfold
    // on the first pass.
    const bool open = m_controller->isItemOpen(position);
    m_sectionOpen.push_back(open ? 1.0 : 0.0);
    m_sectionTarget.push_back(open);
    m_sectionRuns.push_back(nullptr);
}

// Moves a section from where it is now to open or closed. The run is created on first use and then
// kept, and its steps are stored in m_sectionOpen, so a new run can start from the last step.
void DesktopSidebarNavigation::runSection(int position, bool open)
{
    const auto at = static_cast<size_t>(position);
    QVariantAnimation *&run = m_sectionRuns[at];
    if (!run) {
        run = new QVariantAnimation(this);
        connect(
            run, &QVariantAnimation::valueChanged, this, [this, position](const QVariant &value) {
                m_sectionOpen[static_cast<size_t>(position)] = value.toDouble();
                applySection(position);
            });
    }
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::SidebarSection);
    const double target = open ? 1.0 : 0.0;
    // A run turned back midway takes only the time of the way left.
    const double way = std::abs(target - m_sectionOpen[at]);
    run->stop();
    run->setStartValue(m_sectionOpen[at]);
    run->setEndValue(target);
    run->setEasingCurve(motion.easing);
    // With a motion of 200 ms, a section turned back at 0.25 closes in 200 * 0.25 = 50 ms.
    run->setDuration(
        static_cast<int>(std::round(static_cast<double>(motion.duration.count()) * way)));
    run->start();
}

// Passes the section's share to the parent's row and to the holder. For a leaf, or when the page
// filter leaves no sub item, the holder gets 0 and hides, whatever the stored share.
void DesktopSidebarNavigation::applySection(int position)
{
    const auto at = static_cast<size_t>(position);
    const double share = sidebar::sectionOpenShare(m_sectionOpen[at]);
    m_items[at]->setOpenTurn(share);
    static_cast<SectionHolder *>(m_subLists[at]->parentWidget())
        ->setShare(m_controller->shownSubItems(position).empty() ? 0.0 : share);
}

QWidget *DesktopSidebarNavigation::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    m_settingsItem = new SidebarItemWidget(
        kit::icons::settings, shownDestinationLabel(QStringLiteral("Settings")), false);
    m_settingsItem->setObjectName(QStringLiteral("desktop_nav_settings_button"));
    connect(m_settingsItem, &SidebarItemWidget::clicked, this, [this] {
        m_controller->clickSettings();
    });
    column->addWidget(m_settingsItem);
    // Without the settings' screen the footer has no Settings to open.
    m_settingsItem->setVisible(static_cast<bool>(m_options.actions.openSettings));
    m_authFooter = new SidebarAuthFooter(
        m_options.authNotifier,
        [this] {
            if (m_options.openSignIn)
                m_options.openSignIn(this);
        },
        m_options.actions.toggle,
        footer);
    column->addWidget(m_authFooter);
    // An empty version in the options means the one built into the app.
    const QString version =
        m_options.version.isEmpty() ? QString::fromUtf8(build::appVersion) : m_options.version;
    m_versionLine = new VersionLine(sidebar::versionLine(version), footer);
    column->addWidget(m_versionLine);
    return footer;
}

SubNavigationPopup *DesktopSidebarNavigation::popup() const
{
    return m_popup;
}

QString DesktopSidebarNavigation::versionText() const
{
    return static_cast<VersionLine *>(m_versionLine)->shownText();
}

void DesktopSidebarNavigation::setSelectedPage(int page)
{
    m_controller->setSelectedPage(page);
}

void DesktopSidebarNavigation::setCollapsed(bool collapsed)
{
    m_controller->setCollapsed(collapsed);
}

// Starts from the current v, so a toggle in mid-run turns back without a jump: collapsed again at
// v = 0.4, it runs from 0.4 to 0. Unlike a section's run, it takes the full duration for the
// shorter way too.
void DesktopSidebarNavigation::animateTo(bool collapsed)
{
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::SidebarToggle);
    const double target = collapsed ? 0.0 : 1.0;
    // Comes before the zero-duration branch, as the steps of a run still going would overwrite the
    // value set there.
    m_animation->stop();
    if (motion.duration.count() == 0) {
        m_controller->setValue(target);
        return;
    }
    m_animation->setStartValue(m_controller->value());
    m_animation->setEndValue(target);
    m_animation->setDuration(static_cast<int>(motion.duration.count()));
    m_animation->setEasingCurve(motion.easing);
    m_animation->start();
}

SidebarItemWidget *DesktopSidebarNavigation::item(int position) const
{
    return position >= 0 && position < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(position)]
               : nullptr;
}

SidebarItemWidget *DesktopSidebarNavigation::subItem(int position, int subIndex) const
{
    if (position < 0 || position >= static_cast<int>(m_subItems.size()))
        return nullptr;
    const auto &subs = m_subItems[static_cast<size_t>(position)];
    return subIndex >= 0 && subIndex < static_cast<int>(subs.size())
               ? subs[static_cast<size_t>(subIndex)]
               : nullptr;
}

// Runs on every change, including each step of the toggle animation, so it only writes state into
// existing widgets and creates none.
void DesktopSidebarNavigation::applyState()
{
    const double v = m_controller->value();
    const sidebar::SidebarFrame frame = sidebar::frameAt(v);
    const sidebar::SidebarStyle style = sidebar::styleAt(v);
    // True only on a pass where v has crossed between the forms; the new form is stored right
    // after for the next pass.
    const bool formChanged = frame.expandedForm != m_wasExpandedForm;
    m_wasExpandedForm = frame.expandedForm;
    setFixedWidth(static_cast<int>(std::round(frame.width)));
    static_cast<SidebarHeader *>(m_header)->setFrame(frame);
    const int padX = static_cast<int>(std::round(style.groupPaddingX));
    if (auto *list = findChild<QScrollArea *>(QStringLiteral("desktop_nav_list")))
        list->widget()->layout()->setContentsMargins(padX, 12 + 2, padX, 12 + 24);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int position = static_cast<int>(i);
        m_items[i]->setVisible(m_controller->isItemShown(position));
        m_items[i]->setSidebarStyle(style, 0);
        m_items[i]->setLabelShare(frame.labelShare);
        m_items[i]->setSelected(m_controller->isItemSelected(position));
        // Compared with the target, not with the share reached, so the many passes during a run do
        // not start it anew.
        if (const bool open = m_controller->isItemOpen(position); open != m_sectionTarget[i]) {
            m_sectionTarget[i] = open;
            // A click unfolds or folds; the sidebar changing form attaches or drops at once.
            if (formChanged || !isVisible()) {
                // A run left going would overwrite the share set here with its next step.
                if (m_sectionRuns[i])
                    m_sectionRuns[i]->stop();
                m_sectionOpen[i] = open ? 1.0 : 0.0;
            } else {
                runSection(position, open);
            }
        }
        // Needed on each pass even when the section has not moved, as the page filter may have
        // changed which sub items are shown.
        applySection(position);
        for (size_t j = 0; j < m_subItems[i].size(); ++j) {
            m_subItems[i][j]->setVisible(
                m_controller->isSubItemShown(position, static_cast<int>(j)));
            m_subItems[i][j]->setSidebarStyle(style, style.childIndent);
            m_subItems[i][j]->setLabelShare(frame.labelShare);
            m_subItems[i][j]->setSelected(
                m_controller->isSubItemSelected(position, static_cast<int>(j)));
        }
    }
    m_settingsItem->setSidebarStyle(style, 0);
    m_settingsItem->setLabelShare(frame.labelShare);
    // The footer takes the same side padding as the list, so Settings lines up with the items
    // above.
    m_settingsItem->parentWidget()->layout()->setContentsMargins(padX, 0, padX, 16);
    m_authFooter->setValue(v);
    static_cast<VersionLine *>(m_versionLine)->setOpacity(frame.versionOpacity);
    // The pointing hand shows while a background click would toggle; clickBackground tests the
    // same flag.
    setCursor(m_controller->isCollapsed() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

// Gives false, and makes no popup, when the item is missing or hidden or the sidebar is itself the
// top window. The controller then leaves the popup marked as not shown and starts no auto-hide.
bool DesktopSidebarNavigation::showPopup(int position)
{
    SidebarItemWidget *anchor = item(position);
    QWidget *top = window();
    if (!anchor || !anchor->isVisible() || !top || top == this)
        return false;
    auto *popup = new SubNavigationPopup(
        m_controller->destinations()[static_cast<size_t>(position)],
        m_controller->shownSubItems(position),
        position,
        m_controller->selectedPage(),
        [this](int page) { m_controller->choosePopupPage(page); },
        [this](bool hovered) { m_controller->hoverPopup(hovered); });
    m_popup = popup;
    // Gone through the overlay's own rules (its item hidden, the window closed): forgotten here.
    connect(popup, &QObject::destroyed, this, [this, popup] {
        // Tells the two ways out apart. removePopup clears m_popupShown before it dismisses, so
        // its popup finds no match here; one removed by the overlay still matches, and the
        // controller is told. A newer popup differs from the captured pointer, which is only
        // compared, so an old one going late does not take it down.
        if (m_popupShown == popup) {
            m_popupShown = nullptr;
            m_controller->dismissPopup();
        }
    });
    m_popupShown = popup;
    kit::SurfaceOptions options;
    options.anchor = anchor;
    options.passThrough = true;
    options.place = [](const kit::PlacementInput &input) {
        // An item at x = 8, 48 px wide, puts the popup at 8 + 48 + 8 = 64, level with the item's
        // top.
        return QRect(QPoint(input.anchor->x() + input.anchor->width() + static_cast<int>(popupGap),
                            input.anchor->y()),
                     input.surfaceHint);
    };
    kit::OverlayHost::of(top)->open(popup, std::move(options));
    return true;
}

void DesktopSidebarNavigation::removePopup()
{
    // Copied out first, since both members are cleared before the dismissal. The QPointer is null
    // when the popup is already destroyed, and nothing is left to dismiss.
    const QPointer<SubNavigationPopup> popup = m_popup;
    m_popupShown = nullptr;
    m_popup = nullptr;
    if (popup)
        kit::OverlayHost::of(this)->dismiss(popup);
}

void DesktopSidebarNavigation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    painter.fillRect(rect(), dark ? QColor(0x11, 0x11, 0x13) : QColor(0xF5, 0xF5, 0xF7));
    QColor line = kit::ThemeService::current().app.scheme.outline;
    line.setAlphaF(0.12);
    // Drawn after the background, which would cover it.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), line);
}

// Qt hands a release on to the parent when the child ignores it, so this sees clicks that no
// control took. Those made while expanded are dropped by clickBackground.
void DesktopSidebarNavigation::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_controller->clickBackground();
}

} // namespace tavrolo::navigation
