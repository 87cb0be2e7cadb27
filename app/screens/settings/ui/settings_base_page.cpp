/*
 * Shows the settings as a rail of destinations beside a stack of pages, or as a phone index in a
 * narrow window, and opens them from a context widget. One list of destinations drives it: the
 * rail items, the page factories and m_selected share its index. A tap goes through
 * requestSelect(), which settles unsaved edits before select(); closing goes through the dismiss
 * guard to mayClose(). Both paths share m_settling, so one question about edits is open at a time.
 * After a wait the coroutines check a QPointer before they touch the page again.
 */
#include "screens/settings/ui/settings_base_page.h"

#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "navigation/destinations.h"
#include "navigation/lazy_page_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/unsaved_edits.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_provider_settings_mobile.h"
#include "screens/settings/ui/agent_settings_form.h"
#include "screens/settings/ui/internal/window_follower.h"
#include "screens/settings/ui/settings_ai_page.h"
#include "screens/settings/ui/settings_mobile_index.h"
#include "screens/settings/ui/settings_pages.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/dismiss_guard.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::settings_ui {

using navigation::Page;

namespace {

constexpr int railWidth = 212;
constexpr int pageWidth = 500;
constexpr int scriptsPageWidth = 900;

struct DestinationRow
{
    const char *title;
    char16_t glyph;
    Page page;
    bool alwaysInstalled;
};

// This order is the order on the rail, but indices are counted after the rows not installed are
// dropped. Without AI, Custom Metrics has index 1 instead of 2, so find a destination by its Page
// rather than by a fixed number.
constexpr std::array<DestinationRow, 5> destinationRows{{
    {"General", 0xE154, Page::settings, true},
    {"AI", 0xE1BB, Page::settingsAi, false},
    {"Custom Metrics", 0xE2A2, Page::settingsCustomMetrics, true},
    {"Tags", 0xE17F, Page::settingsTags, true},
    {"Custom Scripts", 0xE093, Page::settingsCustomScripts, false},
}};

// A rail entry: the icon and the title on one line, the selected one tinted with the primary
// colour. Painted, so it follows the theme without a rebuild.
class SettingsRailItem final : public kit::TapArea
{
public:
    SettingsRailItem(SettingsDestination destination, std::function<void()> onTap, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
        , m_destination(std::move(destination))
    {
        // Reads m_destination, because the constructor's parameter has been moved from by now. The
        // object name keeps the title from the table, while the accessible name is the shown
        // label.
        setObjectName(QStringLiteral("settings_rail_") + m_destination.title);
        setFixedHeight(40);
        setAccessibleName(navigation::shownDestinationLabel(m_destination.title));
    }

    void setSelected(bool selected)
    {
        // Without a change there is no repaint, so syncRail() can call this on the whole rail and
        // only the old and the new selection are redrawn.
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }

    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        const kit::AppColorScheme &scheme = tokens.app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            QColor fill = scheme.primary;
            fill.setAlphaF(0.10F);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        QColor iconColor = scheme.onSurface;
        iconColor.setAlphaF(0.75F);
        const QColor textColor = m_selected ? scheme.primary : scheme.onSurface;
        const QRect iconBox(12, (height() - 16) / 2, 16, 16);
        painter.setFont(kit::iconFont(16));
        painter.setPen(m_selected ? scheme.primary : iconColor);
        painter.drawText(iconBox, Qt::AlignCenter, m_destination.icon.text());
        const QFont font = tokens.app.text.bodyMedium.withWeight(m_selected ? 600 : 400).font();
        painter.setFont(font);
        painter.setPen(textColor);
        // QRect::right() is the last pixel inside the box, here 12 + 16 - 1 = 27, hence the + 1
        // before the gap of 10: the text starts at 38. In an item 188 wide the box is 188 - 27 -
        // 23 = 138 wide and ends at 176, which leaves 12 free at the right.
        const QRect textBox(iconBox.right() + 1 + 10, 0, width() - iconBox.right() - 23, height());
        painter.drawText(
            textBox,
            Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font).elidedText(navigation::shownDestinationLabel(m_destination.title),
                                          Qt::ElideRight,
                                          textBox.width()));
    }

private:
    SettingsDestination m_destination;
    bool m_selected = false;
};

// A page counts as installed when the main navigation controller has a factory for it. Without a
// controller the answer is false, which leaves the alwaysInstalled rows.
bool isInstalledIn(runtime::ServiceRegistry &registry, Page page)
{
    const auto shell = registry.tryFind<navigation::MainNavigationController>();
    return shell && shell->hasPageFactory(page);
}

} // namespace

std::vector<SettingsDestination>
settingsDestinations(const std::function<bool(navigation::Page)> &isInstalled)
{
    std::vector<SettingsDestination> destinations;
    for (const DestinationRow &row : destinationRows) {
        // An empty isInstalled is allowed: testing it first avoids std::bad_function_call, and the
        // optional rows are left out.
        if (row.alwaysInstalled || (isInstalled && isInstalled(row.page)))
            destinations.push_back(
                {QString::fromLatin1(row.title), kit::Icon{row.glyph}, row.page});
    }
    return destinations;
}

QSize settingsContentSize(bool scriptsPageSelected, int windowHeight)
{
    // A window 800 high gives 624; one of 600 gives 468, raised to 520; one of 1000 gives 780, cut
    // to 760.
    const int height = std::clamp(static_cast<int>(std::lround(windowHeight * 0.78)), 520, 760);
    return {(scriptsPageSelected ? scriptsPageWidth : pageWidth) + railWidth, height};
}

SettingsBasePage::SettingsBasePage(int initialTab,
                                   runtime::ServiceRegistry &registry,
                                   QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_destinations(
          settingsDestinations([&registry](Page page) { return isInstalledIn(registry, page); }))
{
    setObjectName(QStringLiteral("settings_dialog"));
    // Comes before the page builders are fetched and before setIndex() below builds the first
    // page.
    ensureSettingsPageControllers(registry);
    // At least the three alwaysInstalled rows are in the list, so the upper bound can't fall below
    // 0, which std::clamp needs. With three rows an initialTab of 9 becomes 2.
    m_selected = std::clamp(initialTab, 0, static_cast<int>(m_destinations.size()) - 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_desktop = new QWidget(this);
    auto *row = new QHBoxLayout(m_desktop);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *rail = new QWidget(m_desktop);
    rail->setObjectName(QStringLiteral("settings_rail"));
    rail->setFixedWidth(railWidth);
    auto *railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(12, 16, 12, 12);
    railColumn->setSpacing(8);
    auto *header =
        kit::makeStyledLabel(navigation::shownDestinationLabel(QStringLiteral("Settings")),
                             kit::ThemeService::current().app.text.titleSmall.withWeight(600),
                             rail,
                             true);
    header->setContentsMargins(12, 0, 0, 8);
    railColumn->addWidget(header);
    auto *scroll = new QScrollArea(rail);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *items = new QWidget(scroll);
    auto *itemColumn = new QVBoxLayout(items);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->setSpacing(2);
    std::vector<navigation::LazyPageFactory> factories;
    // Each round adds one rail item and one factory, which keeps both lists in step with
    // m_destinations.
    for (int i = 0; i < static_cast<int>(m_destinations.size()); ++i) {
        const SettingsDestination &destination = m_destinations[static_cast<std::size_t>(i)];
        auto *item = new SettingsRailItem(
            destination,
            [this, i] {
                // A tap asks through requestSelect() and not select(), so the shown page can
                // settle its edits first. The handler can't wait, so the task is detached.
                runtime::fireAndForget(requestSelect(i), QStringLiteral("settings page switch"));
            },
            items);
        itemColumn->addWidget(item);
        m_railItems.push_back(item);
        SettingsPageBuilder build = settingsPageBuilder(destination.page, registry);
        factories.emplace_back([build = std::move(build)] {
            // A missing builder or a null page gives an empty widget, so the stack gets a page for
            // this index in any case.
            QWidget *page = build ? build() : nullptr;
            return page ? page : new QWidget();
        });
    }
    itemColumn->addStretch(1);
    scroll->setWidget(items);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns the widget's background fill on, so it has to be turned off
    // after that call.
    items->setAutoFillBackground(false);
    railColumn->addWidget(scroll, 1);
    row->addWidget(rail);

    m_pageBox = new QWidget(m_desktop);
    m_pageBox->setObjectName(QStringLiteral("settings_page_area"));
    auto *pageColumn = new QVBoxLayout(m_pageBox);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    m_pages = new navigation::LazyPageStack(m_pageBox);
    m_pages->setPages(std::move(factories));
    pageColumn->addWidget(m_pages);
    row->addWidget(m_pageBox, 1);
    layout->addWidget(m_desktop);
    // The selected page is built here; showAiProviderSettings() relies on that when it calls
    // pageAt() right after construction.
    m_pages->setIndex(m_selected);
    syncRail();
    // Comes last, because followWindow() needs m_desktop, m_pageBox and m_selected.
    new internal::WindowFollower(this, [this] { followWindow(); });
}

SettingsBasePage::~SettingsBasePage() = default;

// Switches at once without asking about edits. followWindow() runs after m_selected is set, since
// going to or from the scripts page changes the width between 712 and 1112.
void SettingsBasePage::select(int index)
{
    if (index < 0 || index >= static_cast<int>(m_destinations.size()))
        return;
    m_selected = index;
    m_pages->setIndex(index);
    syncRail();
    followWindow();
}

QCoro::Task<void> SettingsBasePage::requestSelect(int index)
{
    if (index == m_selected || m_settling)
        co_return;
    const QPointer<SettingsBasePage> self(this);
    // Set before the settling starts, so a tap or a close that arrives during the question is
    // already turned away.
    m_settling = true;
    auto settling = navigation::settleUnsavedEdits(pageAt(m_selected), navigation::Leaving::hidden);
    const bool mayLeave = co_await std::move(settling);
    // The settings may have been destroyed during the wait, so members are used only after this
    // check.
    if (!self)
        co_return;
    self->m_settling = false;
    if (mayLeave)
        self->select(index);
}

// The dismiss guard needs an answer at once, but the question takes time. So the first attempt
// returns false and starts closeAfterSettling(), which closes the dialog itself if the user
// agrees. Further attempts in the meantime get false without a second question.
bool SettingsBasePage::mayClose()
{
    if (m_settling)
        return false;
    // Searches the whole widget, not just the shown page as requestSelect() does, because pages
    // left earlier stay in the stack and may hold edits too.
    if (navigation::holdersOfUnsavedEdits(this, navigation::Leaving::closed).empty())
        return true;
    // Set before the coroutine starts: if that ended without suspending, setting the flag
    // afterwards would leave it on and block later taps and closes.
    m_settling = true;
    const QPointer<SettingsBasePage> self(this);
    runtime::fireAndForget(closeAfterSettling(self), QStringLiteral("settings close"));
    return false;
}

QCoro::Task<void> SettingsBasePage::closeAfterSettling(QPointer<SettingsBasePage> self)
{
    auto settling = navigation::settleUnsavedEdits(self.data(), navigation::Leaving::closed);
    const bool mayLeave = co_await std::move(settling);
    if (!self)
        co_return;
    // Cleared whatever the answer, so a user who stays can use the rail and close again.
    self->m_settling = false;
    if (mayLeave)
        kit::OverlayHost::finish(self);
}

QWidget *SettingsBasePage::pageAt(int index) const
{
    return m_pages->page(index);
}

// The change to the phone index goes one way: m_mobile is never reset, so a window that widens
// again keeps the index.
void SettingsBasePage::followWindow()
{
    // window() returns this widget itself while it is in no other window; its own size must not
    // decide its size, so that counts as having no window.
    QWidget *shownIn = window() == this ? nullptr : window();
    if (!m_mobile && shownIn && common::isMobileSize(shownIn->width())) {
        // The window became phone-size while the settings were open: the phone index takes
        // the place of the rail and the page.
        m_desktop->hide();
        m_mobile = new SettingsPageMobile(m_registry, this);
        layout()->addWidget(m_mobile);
        m_mobile->show();
    }
    const bool scripts =
        m_destinations[static_cast<std::size_t>(m_selected)].page == Page::settingsCustomScripts;
    // Without a window a height of 1000 is assumed, which gives the upper limit of 760.
    const QSize size = settingsContentSize(scripts, shownIn ? shownIn->height() : 1000);
    m_pageBox->setMaximumWidth(size.width() - railWidth);
    // The phone index is no wider than its window: at 400 the width is min(712, 400) = 400. The
    // height keeps its lower limit of 520.
    setFixedSize(m_mobile ? QSize(std::min(size.width(), shownIn->width()), size.height()) : size);
}

void SettingsBasePage::syncRail()
{
    // m_railItems holds plain QWidget pointers because SettingsRailItem is known only in this
    // .cpp; the cast holds as the constructor adds nothing else.
    for (int i = 0; i < static_cast<int>(m_railItems.size()); ++i)
        static_cast<SettingsRailItem *>(m_railItems[static_cast<std::size_t>(i)])
            ->setSelected(i == m_selected);
}

QCoro::Task<void> showSettingsNavigation(QWidget *context)
{
    auto &registry = runtime::ServiceRegistry::instance();
    QWidget *shownIn = context ? context->window() : nullptr;
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    if (shownIn && common::isMobileSize(shownIn->width())) {
        auto pushed = navigation::MobileNavigationHelper::push(
            new SettingsPageMobile(registry), QStringLiteral("Settings"), {.context = context});
        co_await std::move(pushed);
        co_return;
    }
    auto *page = new SettingsBasePage(0, registry);
    // The guard may outlive the page, so it holds a QPointer; once that is null, it lets the
    // closing go ahead.
    const QPointer<SettingsBasePage> guarded(page);
    // Closing with unsaved edits asks first.
    kit::setDismissGuard(page, [guarded] { return !guarded || guarded->mayClose(); });
    auto shown = kit::TavroloDialog::show<bool>(context, page, {.maxWidth = 1160.0});
    co_await std::move(shown);
}

QCoro::Task<void> showAiProviderSettings(QWidget *context)
{
    auto &registry = runtime::ServiceRegistry::instance();
    QWidget *shownIn = context ? context->window() : nullptr;
    if (shownIn && common::isMobileSize(shownIn->width())) {
        auto *page = new AgentProviderSettingsMobile(registry);
        openOwnProviderTab(page->form());
        // Made before the await: g++ 12 destroys the temporaries of an awaited call twice.
        navigation::PageActions actions;
        actions.actions.push_back(buildAgentSettingsSaveAction(page->form()));
        auto pushed = navigation::MobileNavigationHelper::push(
            page,
            l10n::L10n::pick(u"Agent provider", u"Agentin palveluntarjoaja"),
            {.context = context, .actions = std::move(actions)});
        (void)co_await std::move(pushed);
        co_return;
    }
    // Built with the same check as the list inside SettingsBasePage, so an index found here fits
    // there.
    const std::vector<SettingsDestination> destinations =
        settingsDestinations([&registry](Page page) { return isInstalledIn(registry, page); });
    const auto ai = std::ranges::find(destinations, Page::settingsAi, &SettingsDestination::page);
    // With AI installed the index is 1. Otherwise the settings open on General, where the cast
    // below gives null and no form is asked for.
    const int index = ai == destinations.end() ? 0 : int(ai - destinations.begin());
    auto *settings = new SettingsBasePage(index, registry);
    if (auto *page = qobject_cast<SettingsAiPage *>(settings->pageAt(index)))
        page->showProviderForm();
    const QPointer<SettingsBasePage> guarded(settings);
    kit::setDismissGuard(settings, [guarded] { return !guarded || guarded->mayClose(); });
    auto showing = kit::TavroloDialog::show<bool>(context, settings, {.maxWidth = 1160.0});
    (void)co_await std::move(showing);
}

} // namespace tavrolo::settings_ui
