/*
 * Shows the integrations as cards beside a detail pane or as a narrow list of tiles, depending on
 * the page's own width. The controller holds the shared state: its statuses and its selected
 * entry, and a change of either rebuilds the affected widgets rather than updating them. In the
 * wide layout a card's button sets the selection, which refills the list, swaps the detail page
 * and animates the pane width. In the narrow layout a tap pushes a separate page through the
 * navigator and leaves the selection alone. Status loads run as detached coroutines that keep the
 * controller alive themselves.
 */
#include "screens/integrations/ui/integrations_page.h"

#include "config/tavrolo_config.h"
#include "features/integrations/integration_descriptions.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/common_components/display_blocks/list_tile.h"
#include "screens/integrations/ui/integration_view.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace tavrolo::integrations {

namespace {
// Shared by the list pane's width change and the detail page's fade, which start in the same
// selection change and so run side by side.
constexpr int motionMs = 300;

// Entries this matches are shown but stay inert: no status line or button on the card, no chips,
// indicator or tap on the tile.
bool isAppleHealth(const AvailableIntegration &integration)
{
    return integration.name == QLatin1String("apple_health");
}

QString descriptionLine(const AvailableIntegration &integration)
{
    if (isAppleHealth(integration))
        return QStringLiteral("Only available on iOS devices");
    return localizedIntegrationDescription(integration, l10n::L10n::active());
}

/// One line of text cut with an ellipsis at the width it is given.
class ElidedLabel final : public QLabel
{
public:
    // Starts with the full text; the first resize cuts it to the real width.
    ElidedLabel(QString text, const kit::TextStyle &style, QWidget *parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setFont(style.font());
        QPalette colors = palette();
        if (style.color.isValid())
            colors.setColor(QPalette::WindowText, style.color);
        setPalette(colors);
        // Ignored makes the layout disregard the text's own width. Otherwise a long description
        // would hold the card wide and, as the text changes with each resize, feed back into the
        // layout.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(m_full);
        setText(m_full);
    }

    [[nodiscard]] const QString &fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text each time, not from what is shown, so a label that grows again
        // gets its words back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

/// A connection method's label in an outlined box with round ends.
class MethodChip final : public QWidget
{
public:
    MethodChip(QString text, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
    {
        setObjectName(QStringLiteral("integration_method_chip"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The text's size plus the padding on both sides: a text 40 wide and 14 high gives a chip of
    // 56 by 20. The fixed size policy holds the chip to this.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(style().font());
        return {metrics.horizontalAdvance(m_text) + 2 * paddingX, metrics.height() + 2 * paddingY};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colours are read from the theme at paint time, so a repaint is enough to follow a
        // change of colours.
        QColor outline = tokens.app.scheme.primary;
        outline.setAlphaF(0.35F);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the 1 px outline lies wholly inside the widget; on the
        // bare edge, half of the stroke would be clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height makes the ends round, up to 16: a chip 20 high has a box of 19 and a
        // radius of 9.5.
        const double radius = std::min(16.0, box.height() / 2);
        painter.drawRoundedRect(box, radius, radius);
        const kit::TextStyle text = style();
        painter.setFont(text.font());
        painter.setPen(text.color.isValid() ? text.color : tokens.app.scheme.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    static constexpr int paddingX = 8;
    static constexpr int paddingY = 3;

    // Hides QWidget::style() within this class. Measuring and painting both take the font from
    // here, so the text fits the size that was worked out for it.
    [[nodiscard]] static kit::TextStyle style()
    {
        return kit::ThemeService::current().app.text.labelSmall;
    }

    QString m_text;
};

/// Runs `onTap` on a click anywhere in the watched widget.
class TapFilter final : public QObject
{
public:
    // The callback must not be empty, as a click calls it unchecked and an empty std::function
    // throws.
    TapFilter(std::function<void()> onTap, QObject *parent)
        : QObject(parent)
        , m_onTap(std::move(onTap))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Acts on the release of the left button; presses and other buttons go on to the widget as
        // usual.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_onTap();
            // Consuming the release keeps it from reaching the parent widgets. Chips, their holder
            // and the tile box each carry a filter, so a click on a chip would otherwise run the
            // same callback up to three times.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onTap;
};

// Refreshes the connected integrations to the end before the statuses are loaded, so that the two
// never overlap within one run. The shared pointer is taken by value and lives in the coroutine
// frame, which lets the page go away in the middle of a load.
QCoro::Task<void> reloadStatuses(std::shared_ptr<IntegrationsPageController> controller)
{
    auto refresh = controller->refreshConnectedIntegrations();
    co_await std::move(refresh);
    auto statuses = controller->loadIntegrationStatuses();
    co_await std::move(statuses);
}

// The lighter load used after a detail page closes: statuses alone, without the refresh of the
// connected integrations.
QCoro::Task<void> loadStatuses(std::shared_ptr<IntegrationsPageController> controller)
{
    auto statuses = controller->loadIntegrationStatuses();
    co_await std::move(statuses);
}
} // namespace

// Builds no list yet. The layout depends on the width, so the first resize or show event makes the
// body, and until then the rebuild methods return early on their null pointers.
IntegrationsPage::IntegrationsPage(runtime::ServiceRegistry &registry,
                                   std::shared_ptr<IntegrationsPageController> controller,
                                   QWidget *parent)
    : QWidget(parent)
    , m_registry(&registry)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("integrations_page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The wide layout's fixed pane must not hold the window wide: below 900 px the page turns
    // to its narrow list instead.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    // New statuses refill the list alone. The open detail page is left as it is, with whatever has
    // been typed or scrolled there.
    connect(&m_controller->integrationStatuses,
            &runtime::RxNotifier::changed,
            this,
            &IntegrationsPage::rebuildList);
    // The detail comes before the animation, so the new page is already in place, at opacity 0,
    // when the list pane begins to move.
    connect(&m_controller->selectedIntegration, &runtime::RxNotifier::changed, this, [this] {
        rebuildList();
        rebuildDetail();
        animateListPane();
    });
    // Colours and fonts are copied into labels, dots and the divider as they are made, so a new
    // theme needs a full rebuild, the open detail page included.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, &IntegrationsPage::rebuild);
}

IntegrationsPage::~IntegrationsPage() = default;

int IntegrationsPage::listPaneTargetWidth() const
{
    const int wanted =
        m_controller->selectedIntegration.value() ? selectedListPaneWidth : listPaneWidth;
    // Never wider than the page and never negative: with nothing selected, a page 1000 wide gives
    // 640 and one 300 wide gives 300.
    return std::min(wanted, std::max(0, width()));
}

void IntegrationsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
    // An unset m_wide means that nothing has been built. Otherwise a rebuild is due only when the
    // width has crossed 900 since the last one, so showing the page again keeps its widgets.
    if (!m_wide || *m_wide != (width() >= wideLayoutMinWidth))
        rebuild();
}

void IntegrationsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideLayoutMinWidth;
    // Crossing the limit swaps the whole layout: going from 899 to 900 rebuilds, while going from
    // 900 to 1200 keeps the widgets. The selection lives in the controller and so survives the
    // swap.
    if (!m_wide || *m_wide != wide) {
        rebuild();
        return;
    }
    // While an animation runs it owns the width; setting the target here would make the pane jump
    // to its end.
    if (m_wide.value_or(false) && m_listPane && !m_paneAnimation)
        m_listPane->setFixedWidth(listPaneTargetWidth());
}

void IntegrationsPage::reload()
{
    runtime::fireAndForget(reloadStatuses(m_controller), QStringLiteral("Integration statuses"));
}

// Replaces everything under the page's outer layout and then fills the list and the detail from
// the controller's state. After it, m_listPane, m_divider and m_detail are set in the wide layout
// and null in the narrow one, which is how the other methods tell whether there is a pane to work
// on.
void IntegrationsPage::rebuild()
{
    const bool wide = width() >= wideLayoutMinWidth;
    m_wide = wide;
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->hide();
        // Deleted later, not at once, since a widget inside the old body may still be handling the
        // event that led here.
        m_body->deleteLater();
    }
    // These point into the old body and must be cleared before the narrow branch, which does not
    // set them again.
    m_listPane = nullptr;
    m_divider = nullptr;
    m_detail = nullptr;
    // The new pane starts empty. With the old key kept, rebuildDetail would take the selected page
    // for already shown and leave the pane blank.
    m_detailKey.reset();
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("integrations_list_pane"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(8, 8, 8, 8);
    // The cards bring their own gap of 12 below them, while the tiles rely on this spacing of 8.
    m_list->setSpacing(wide ? 0 : 8);
    scroll->setWidget(content);
    if (wide) {
        m_listPane = scroll;
        m_listPane->setFixedWidth(listPaneTargetWidth());
        row->addWidget(scroll);
        auto *line = new QFrame(m_body);
        line->setObjectName(QStringLiteral("integrations_divider"));
        line->setFrameShape(QFrame::VLine);
        line->setFixedWidth(1);
        line->setStyleSheet(
            QStringLiteral("background: %1; border: none;")
                .arg(kit::ThemeService::current().app.scheme.outlineVariant.name()));
        m_divider = line;
        row->addWidget(line);
        m_detail = new QWidget(m_body);
        m_detail->setObjectName(QStringLiteral("integrations_detail_pane"));
        auto *detail = new QVBoxLayout(m_detail);
        detail->setContentsMargins(0, 0, 0, 0);
        // The stretch gives the detail all that is left: on a page 1200 wide with a selection,
        // 1200 - 400 - 1 = 799.
        row->addWidget(m_detail, 1);
    } else {
        // Narrow: the list alone, at most 500 wide on tablets.
        row->addWidget(kit::tavroloTabletWidthConstraint(scroll, 500));
    }
    // A child made under a parent that is already visible starts hidden, so the new body has to be
    // shown explicitly.
    m_body->show();
    rebuildList();
    rebuildDetail();
}

// Makes all entries anew in catalogue order, leaving out the application's own. Does nothing
// before the first rebuild, when a status change can already arrive.
void IntegrationsPage::rebuildList()
{
    if (!m_list)
        return;
    kit::discardLayoutItems(m_list);
    QWidget *content = m_list->parentWidget();
    for (const AvailableIntegration &integration : getAvailableIntegrations()) {
        if (integration.name == QLatin1String("tavrolo"))
            continue;
        m_list->addWidget(m_wide.value_or(false) ? makeCard(integration, content)
                                                 : makeTile(integration, content));
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_list->addStretch(1);
}

// Lays out name, description, status line and button from the state at this moment; a later change
// shows because rebuildList makes the card again.
QWidget *IntegrationsPage::makeCard(const AvailableIntegration &integration, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &text = tokens.app.text;
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(kit::makeStyledLabel(integration.displayName, text.titleMedium, inner, true));
    texts->addSpacing(4);
    auto *description = new ElidedLabel(descriptionLine(integration), text.bodySmall, inner);
    description->setObjectName(QStringLiteral("integration_card_description"));
    texts->addWidget(description);
    const auto &statuses = m_controller->integrationStatuses.value();
    const auto status = statuses.find(integration.name);
    // An entry missing from the map has no known status, which is not the same as not connected:
    // the line is left out altogether.
    if (!isAppleHealth(integration) && status != statuses.end()) {
        texts->addSpacing(8);
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        const QColor dot =
            status->second ? kit::getGreen(tokens.brightness()) : tokens.app.scheme.outline;
        line->addWidget(new kit::ColorDot(dot, 8, inner), 0, Qt::AlignVCenter);
        QLabel *label = kit::makeStyledLabel(
            status->second ? l10n::L10n::pick(u"Connected", u"Yhdistetty")
                           : l10n::L10n::pick(u"Not connected", u"Ei yhdistetty"),
            text.bodySmall,
            inner,
            true);
        label->setObjectName(QStringLiteral("integration_card_status"));
        line->addWidget(label);
        line->addStretch(1);
        texts->addLayout(line);
    }
    row->addLayout(texts, 1);
    if (!isAppleHealth(integration)) {
        // Without a sign-in server the account connections cannot be made: the page says why.
        const bool canConnect = !integrations::connectsThroughBackend(integration.name)
                                || config::isSignInServerConfigured();
        // Unknown status gives Open. A known one gives Manage when connected, even without a
        // sign-in server, and otherwise Connect if that can work, else Open. The end() test must
        // stay first, as the later ones read through the iterator.
        const QString label = status == statuses.end() || (!status->second && !canConnect)
                                  ? l10n::L10n::pick(u"Open", u"Avaa")
                              : status->second ? l10n::L10n::pick(u"Manage", u"Hallinta")
                                               : l10n::L10n::pick(u"Connect", u"Yhdistä");
        const QPointer<IntegrationsPage> self(this);
        auto *button = new kit::TavroloButton(
            label,
            {.onPressed =
                 [self, integration] {
                     if (self)
                         self->m_controller->setSelectedIntegration(integration);
                 }},
            inner);
        button->setObjectName(QStringLiteral("integration_card_button_") + integration.name);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    const auto &selected = m_controller->selectedIntegration.value();
    auto *card = new kit::TavroloCard(
        inner, {.selected = selected && selected->name == integration.name}, parent);
    card->setObjectName(QStringLiteral("integration_card_") + integration.name);
    auto *wrapper = new QWidget(parent);
    auto *margin = new QVBoxLayout(wrapper);
    margin->setContentsMargins(0, 0, 0, 12);
    margin->addWidget(card);
    return wrapper;
}

// The narrow counterpart of makeCard. A tap opens the entry as a pushed page and does not touch
// the controller's selection.
QWidget *IntegrationsPage::makeTile(const AvailableIntegration &integration, QWidget *parent)
{
    const bool appleHealth = isAppleHealth(integration);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("integration_tile_") + integration.name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *trailing = nullptr;
    // Connected is decided by the controller's own test here, not by a lookup in the status map as
    // on the cards.
    if (!appleHealth && m_controller->isIntegrationActiveInList(integration.name)) {
        trailing = new display_blocks::IntegrationEnabledListIndicator;
        trailing->setObjectName(QStringLiteral("integration_tile_connected"));
    }
    std::function<void()> onTap;
    if (!appleHealth) {
        const QPointer<IntegrationsPage> self(this);
        onTap = [self, integration] {
            if (self)
                self->openIntegrationDetail(integration);
        };
    }
    // No bottom padding for entries that can have chips, as the chip row brings its own 16 above.
    column->addWidget(new display_blocks::TavroloListTile(
        {.title = integration.displayName,
         .subtitle = descriptionLine(integration),
         .trailing = trailing,
         .onTap = onTap,
         .contentPadding = QMargins(8, 8, 8, appleHealth ? 8 : 0)},
        box));
    if (!appleHealth && !integration.connectionMethods.isEmpty()) {
        // 16 below the subtitle, in line with the tile's texts.
        auto *holder = new QWidget(box);
        auto *margins = new QVBoxLayout(holder);
        margins->setContentsMargins(8, 16, 8, 8);
        auto *chips = new kit::WrapRow(8, 8, holder);
        for (const QString &method : integration.connectionMethods)
            chips->addWidget(new MethodChip(method, chips));
        margins->addWidget(chips);
        column->addWidget(holder);
        // onTap is set here, since Apple Health, the one case that leaves it empty, does not enter
        // this block.
        chips->installEventFilter(new TapFilter(onTap, chips));
        holder->installEventFilter(new TapFilter(onTap, holder));
    }
    // The whole entry answers a tap: the tile itself, its chips and the space around them.
    if (onTap)
        box->installEventFilter(new TapFilter(onTap, box));
    return box;
}

// Brings the pane in line with the selection, and makes a new page only when the selected key
// differs from the one shown. In the narrow layout there is no pane and it returns at once.
void IntegrationsPage::rebuildDetail()
{
    if (!m_detail)
        return;
    const auto &selected = m_controller->selectedIntegration.value();
    const std::optional<QString> key = selected ? std::optional(selected->name) : std::nullopt;
    // The divider and the pane only while an integration is selected.
    m_divider->setVisible(selected.has_value());
    m_detail->setVisible(selected.has_value());
    // Selecting "oura" again keeps its page. With no key on either side, it stops only if the pane
    // is really empty.
    if (key == m_detailKey && (key || m_detail->layout()->count() == 0))
        return;
    m_detailKey = key;
    kit::discardLayoutItems(m_detail->layout());
    if (!selected)
        return;
    const QPointer<IntegrationsPage> self(this);
    auto *view = new IntegrationView(
        *m_registry,
        *selected,
        [self] {
            if (self)
                self->closeDetailPane();
        },
        m_detail);
    m_detail->layout()->addWidget(view);
    // Faded in; the effect goes when the fade ends, as it would hold the page's painting.
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0);
    view->setGraphicsEffect(effect);
    // The view owns both the fade and the effect, so a page swapped out halfway through takes them
    // with it.
    auto *fade = new QPropertyAnimation(effect, "opacity", view);
    fade->setDuration(motionMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    const QPointer<QWidget> faded(view);
    connect(fade, &QPropertyAnimation::finished, view, [faded] {
        if (faded)
            faded->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Moves the pane from the width it has now, not from the previous target. A selection closed
// halfway, at 500 say, runs from 500 back to 640 without a jump.
void IntegrationsPage::animateListPane()
{
    if (!m_listPane)
        return;
    // Stopping also disposes of the old animation because of DeleteWhenStopped; two left running
    // would set the width against each other.
    if (m_paneAnimation)
        m_paneAnimation->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(motionMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(m_listPane->width());
    animation->setEndValue(listPaneTargetWidth());
    // A rebuild during the animation deletes the pane, so each step checks that it still exists.
    const QPointer<QWidget> pane(m_listPane);
    connect(animation, &QVariantAnimation::valueChanged, this, [pane](const QVariant &value) {
        if (pane)
            pane->setFixedWidth(value.toInt());
    });
    // A guarded pointer: it turns null once the animation is deleted, and resizeEvent may then set
    // the width again.
    m_paneAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Clearing the selection goes through the controller, so the pane closes by way of the same change
// signal that opened it.
void IntegrationsPage::closeDetailPane()
{
    m_controller->setSelectedIntegration(std::nullopt);
    runtime::fireAndForget(loadStatuses(m_controller), QStringLiteral("Integration statuses"));
}

void IntegrationsPage::openIntegrationDetail(const AvailableIntegration &integration)
{
    // The callbacks below hold the controller and not this page, since the pushed page may outlive
    // the list it was opened from.
    const auto controller = m_controller;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("integration_detail_page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<QWidget> pushed(page);
    column->addWidget(new IntegrationView(
        *m_registry,
        integration,
        [pushed, controller] {
            navigation::TavroloNavigator::close(pushed);
            runtime::fireAndForget(loadStatuses(controller),
                                   QStringLiteral("Integration statuses"));
        },
        page));
    // However the page is left, the statuses load once more.
    connect(page, &QObject::destroyed, controller.get(), [controller] {
        runtime::fireAndForget(loadStatuses(controller), QStringLiteral("Integration statuses"));
    });
    try {
        navigation::TavroloNavigator::to(page, integration.displayName);
    } catch (const std::exception &error) {
        // Logged here so that the exception does not travel on through the tap's event handler and
        // Qt's event loop.
        logging::getLogger().error(QStringLiteral("Could not open the integration page"),
                                   QString::fromUtf8(error.what()));
    }
}

} // namespace tavrolo::integrations
