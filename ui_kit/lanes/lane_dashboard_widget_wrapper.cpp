/*
 * Shows one widget id as its framed card or, when no definition has it, as a red error box. Each
 * build calls update, which stores the place and context, looks the id up, lets showCard or
 * showMissing settle the body and then brings the arrow bar in line. Menu and arrow handlers read
 * the stored place and definition when they run, not when they are made, so a card that is built
 * once still acts on its latest place.
 */
#include "ui_kit/lanes/lane_dashboard_widget_wrapper.h"

#include "logging/log_manager.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrolo::lanes {

using dashboard_cards::DashboardWidgetWithActionButtons;
using widget_spec::TavroloWidgetSpecV2;

namespace {

constexpr int arrowInset = 8;

/// The red-bordered box of a widget id that no definition has.
class MissingWidgetBox final : public QWidget
{
public:
    // The edit mode is fixed at construction, as it decides whether there is a Remove button;
    // showMissing makes a new box when the mode changes.
    MissingWidgetBox(const QString &widgetId, bool isEditing, std::function<void()> onRemove)
    {
        setObjectName(QStringLiteral("laneWidgetNotFound"));
        setFixedHeight(LaneDashboardWidgetWrapper::missingHeight);
        const QColor red = kit::getRed(kit::ThemeService::current().brightness());
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        column->addStretch(1);
        column->addWidget(
            new kit::IconGlyph(kit::Icon{0xE077}, red, 20, this), 0, Qt::AlignHCenter);
        auto *text = new QLabel(QStringLiteral("Widget not found: ") + widgetId, this);
        // The id is shown letter for letter, even if it contains something that looks like markup.
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, red);
        text->setPalette(palette);
        column->addWidget(text);
        if (isEditing) {
            auto *remove = new kit::TavroloTextButton(
                QStringLiteral("Remove"), {.onPressed = std::move(onRemove)}, this);
            remove->setObjectName(QStringLiteral("removeMissingWidget"));
            column->addWidget(remove, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        m_red = red;
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_red, 1));
        // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole line
        // inside: at height 100 the edges run at 0.5 and 99.5 and fill the first and last pixel
        // rows.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor m_red;
};

} // namespace

LaneDashboardWidgetWrapper::LaneDashboardWidgetWrapper(QString widgetId, QWidget *parent)
    : QWidget(parent)
    , m_widgetId(std::move(widgetId))
{
    setObjectName(QStringLiteral("laneCard:") + m_widgetId);
}

// The cast relies on m_bodyIsCard being set together with m_body. The result is null for an error
// box, before the first update, or once the card has been deleted elsewhere.
DashboardWidgetWithActionButtons *LaneDashboardWidgetWrapper::card() const
{
    return m_bodyIsCard ? static_cast<DashboardWidgetWithActionButtons *>(m_body.data()) : nullptr;
}

void LaneDashboardWidgetWrapper::update(const LaneCardPlace &place, const LaneBuildContext &context)
{
    // Stored first, because the steps below and the handlers of an existing card read these
    // members instead of taking arguments.
    m_place = place;
    m_context = context;
    const auto *found = findWidget(*context.widgets, m_widgetId);
    // A copy, so the definition stays valid when the view replaces its widget list.
    m_spec = found ? std::optional(*found) : std::nullopt;
    if (m_spec) {
        showCard();
    } else {
        logging::getLogger().debug(QStringLiteral("Widget not found: ") + m_widgetId);
        showMissing();
    }
    // Comes last so that a new bar is raised above a body made in this same update.
    syncArrowBar();
}

void LaneDashboardWidgetWrapper::showCard()
{
    // A living card only takes the new edit mode, which keeps its content and any state in it
    // across builds.
    if (m_bodyIsCard && m_body) {
        static_cast<DashboardWidgetWithActionButtons *>(m_body.data())
            ->setEditing(m_context.isEditing);
        return;
    }
    // Here the body is an error box or null, and deleting null does nothing.
    delete m_body;
    const auto callbacks = m_context.callbacks;
    // The menu handler is kept by the card's inputs, so it checks this guarded pointer before it
    // reads the wrapper's members.
    const QPointer<LaneDashboardWidgetWrapper> self(this);
    dashboard_cards::DashboardCardInputs inputs{
        .spec = *m_spec,
        .contentBuilder = callbacks->widgetBuilder,
        .iconButtonBuilder = callbacks->iconButtonBuilder,
        .showMenu = callbacks->showMenu,
        // The card's own place and the view's edit mode, whatever the frame passes.
        .menuItemsBuilder =
            [self,
             callbacks](QWidget *context, const TavroloWidgetSpecV2 &spec, bool, bool, int, int) {
                if (!self || !callbacks->menuItemsBuilder)
                    return dashboard_cards::CardItems{};
                // Falls back to the frame's own definition when this wrapper no longer has one.
                return callbacks->menuItemsBuilder(context,
                                                   self->m_spec.value_or(spec),
                                                   self->m_context.isEditing,
                                                   self->m_context.isMobile,
                                                   self->m_place.laneIndex,
                                                   self->m_place.sectionIndex);
            },
        .isMobile = m_context.isMobile,
        .isEditing = m_context.isEditing,
    };
    auto *card = new DashboardWidgetWithActionButtons(std::move(inputs), this);
    // No layout manages the body; resizeEvent repeats this for later sizes.
    card->setGeometry(rect());
    card->show();
    m_body = card;
    m_bodyIsCard = true;
}

void LaneDashboardWidgetWrapper::showMissing()
{
    // The same box is kept while the edit mode is unchanged. A card whose definition has gone is
    // replaced.
    if (!m_bodyIsCard && m_body && m_bodyEditing == m_context.isEditing)
        return;
    delete m_body;
    // The handler holds copies of the callbacks and the id, so it needs nothing from the wrapper
    // when pressed.
    const auto callbacks = m_context.callbacks;
    const QString widgetId = m_widgetId;
    auto *box = new MissingWidgetBox(widgetId, m_context.isEditing, [callbacks, widgetId] {
        if (callbacks->onRemoveWidget)
            callbacks->onRemoveWidget(widgetId);
    });
    box->setParent(this);
    box->setGeometry(0, 0, width(), missingHeight);
    box->show();
    m_body = box;
    m_bodyIsCard = false;
    m_bodyEditing = m_context.isEditing;
}

ArrowBarSubject LaneDashboardWidgetWrapper::arrowSubject() const
{
    // Without a definition the subject is empty, and its widgets and callbacks are null.
    if (!m_spec)
        return {};
    return {*m_spec, m_place.slot.size, m_context.widgets, m_context.callbacks};
}

void LaneDashboardWidgetWrapper::syncArrowBar()
{
    // The stored width decides, not the slot's size: 3 counts as full, 2 as half. A missing widget
    // has no buttons at all.
    const bool isFull = m_spec && m_spec->layout().width > 2;
    const auto buttons = m_spec ? arrowButtonsFor(m_context.isEditing, m_context.isMobile, isFull)
                                : std::vector<ArrowButton>{};
    // The second test makes sure a bar exists exactly when there are buttons. A change of place
    // alone ends here, as the bar asks for its subject at each press.
    if (buttons == m_barButtons && (m_arrowBar != nullptr) == !buttons.empty())
        return;
    m_barButtons = buttons;
    if (m_arrowBar) {
        // A press of this bar may be what rebuilds it.
        m_arrowBar->hide();
        m_arrowBar->deleteLater();
        m_arrowBar = nullptr;
    }
    if (buttons.empty())
        return;
    const QPointer<LaneDashboardWidgetWrapper> self(this);
    m_arrowBar = new LaneArrowButtons(
        [self] { return self ? self->arrowSubject() : ArrowBarSubject{}; }, buttons, this);
    m_arrowBar->adjustSize();
    m_arrowBar->move(arrowInset, arrowInset);
    m_arrowBar->show();
    m_arrowBar->raise();
}

void LaneDashboardWidgetWrapper::resizeEvent(QResizeEvent * /*event*/)
{
    // An error box keeps its height of 100 however tall the wrapper becomes; a card fills it.
    if (m_body)
        m_body->setGeometry(m_bodyIsCard ? rect() : QRect(0, 0, width(), missingHeight));
    if (m_arrowBar)
        m_arrowBar->raise();
}

} // namespace tavrolo::lanes
