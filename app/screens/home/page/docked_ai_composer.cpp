/*
 * Builds the two forms of the docked composer, a pill and an expanded creator, and keeps one of
 * them placed at the bottom centre of the parent. A change of state runs through showVariant,
 * which builds the new form, wraps it in a MeasureChildSize and hands old and new to a
 * SnapshotTransition; until that ends, both are held and the composer's rectangle covers the two
 * boxes. Boxes are computed in the parent's coordinates and then shifted into the composer's own.
 * Sizes travel the other way: a resized variant reports its height one loop turn later through
 * onHeight, so the page can keep its last row clear. Presses go out through the callbacks in
 * DockedAiComposerInputs, and the owner answers with setCollapsed.
 */
#include "screens/home/page/docked_ai_composer.h"

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "features/home/ai_composer_notifier.h"
#include "runtime/tasks.h"
#include "screens/home/ui/ai_composer_chrome.h"
#include "screens/home/ui/home_dashboard_card.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/snapshot_transition.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace tavrolo::home {

namespace {

using widget_spec::WidgetView;

constexpr kit::Icon aiIcon{0xE1BB};
constexpr kit::Icon sidePanelIcon{0xE21D};

// The room between each variant and the bottom of the page.
constexpr int pillGapBelow = 20;
// Each gap is used twice: boxOf lifts its variant by it and showVariant adds it to the reported
// height. Both must read the same constant, or the band kept free on the page no longer matches
// the place of the composer.
constexpr int composerGapBelow = 16;

// Indexed by the numeric value of WidgetView, so the order here must follow the enum. A view
// inserted in the middle of the enum needs its icon at the same position, otherwise the views
// after it show their neighbour's icon.
constexpr std::array<kit::Icon, 16> viewIcons{
    kit::Icon{0xE2A5}, // chart
    kit::Icon{0xE038}, // statCard
    kit::Icon{0xE1BC}, // progressBar
    kit::Icon{0xE063}, // progressCalendar
    kit::Icon{0xE0D2}, // table
    kit::Icon{0xE063}, // basicCalendar
    kit::Icon{0xE086}, // clockGraph
    kit::Icon{0xE111}, // sessionMap
    kit::Icon{0xE2A2}, // trainingSessionSamples
    kit::Icon{0xE0C5}, // trainingSessionTemplate
    kit::Icon{0xE1D2}, // recentTraining
    kit::Icon{0xE11E}, // recentSleep
    kit::Icon{0xE1F9}, // note
    kit::Icon{0xE0C5}, // markdown
    kit::Icon{0xE1BC}, // performanceManagement
    kit::Icon{0xE0F0}, // readiness
};

/// The collapsed composer: the assistant's name on the AI accent with a glow below.
class ComposerPill final : public kit::TapArea
{
public:
    // The glow colour is fixed here while paintEvent reads the brightness at each paint, so a
    // theme change reaches the fill but not the shadow of a pill that already exists. The font is
    // set on the widget because sizeHint measures with fontMetrics() and paintEvent draws with
    // font().
    ComposerPill(std::function<void()> onPressed, QWidget *parent)
        : kit::TapArea(std::move(onPressed), parent)
    {
        setObjectName(QStringLiteral("collapsed-ai-composer"));
        setAccessibleName(aiAssistantDisplayName);
        setFont(kit::TextStyle{.pixelSize = 14, .weight = 600}.font());
        auto *shadow = new QGraphicsDropShadowEffect(this);
        QColor glow = aiAccentColor(kit::ThemeService::current().brightness());
        glow.setAlphaF(0.24);
        shadow->setColor(glow);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 10);
        setGraphicsEffect(shadow);
    }

    QSize sizeHint() const override
    {
        // Left margin, icon, gap, text and right margin, in that order; the first three add up to
        // the 40 at which paintEvent starts the text. A name 100 px wide gives 156 x 44, and the
        // text rectangle is then 156 - 48 = 108 px wide, 8 px more than the text needs. Change the
        // two methods together.
        return {16 + 16 + 8 + fontMetrics().horizontalAdvance(aiAssistantDisplayName) + 16, 44};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::Brightness brightness = kit::ThemeService::current().brightness();
        const QColor accent = aiAccentColor(brightness);
        const QColor onAccent =
            brightness == kit::Brightness::Dark ? QColor(0x3B, 0x0A, 0x1A) : QColor(Qt::white);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        kit::paintIcon(painter, aiIcon, QRectF(16, 0, 16, height()), 16, onAccent);
        painter.setPen(onAccent);
        painter.setFont(font());
        painter.drawText(QRectF(40, 0, width() - 48, height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         aiAssistantDisplayName);
    }
};

/// The composer's input place while no creator chat is registered.
class EmptyCreatorBox final : public QWidget
{
public:
    explicit EmptyCreatorBox(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("aiWidgetCreatorPlace"));
        // The box has no layout and no size hint of its own, so this fixed height is what gives
        // the surrounding column its height.
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(dockedComposerInputBorderColor(tokens.brightness()), 1));
        painter.setBrush(dockedComposerInputSurfaceColor(tokens));
        // Half a pixel inwards on each side puts the 1 px border on whole pixels and keeps it
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

/// The expanded composer: the creator with a row of buttons over its top-right corner.
class ExpandedComposer final : public QWidget
{
public:
    // The creator alone is in the column, so the height of the composer comes from it and the
    // buttons add nothing. The row is a plain child placed by resizeEvent, and it is raised
    // because the creator would otherwise be able to cover it.
    ExpandedComposer(QWidget *creator, QWidget *buttons, QWidget *parent)
        : QWidget(parent)
        , m_buttons(buttons)
    {
        setObjectName(QStringLiteral("expanded-ai-composer"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(creator);
        buttons->setParent(this);
        buttons->raise();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QSize hint = m_buttons->sizeHint();
        // The row keeps its hinted size, 14 px from the right edge and 10 px from the top. In a
        // composer 640 wide, a row 84 wide starts at x = 542.
        m_buttons->setGeometry(width() - 14 - hint.width(), 10, hint.width(), hint.height());
        m_buttons->raise();
    }

private:
    QWidget *m_buttons;
};

} // namespace

// The layout makes the child a child of this wrapper, so deleting the wrapper deletes the variant
// inside it. The filter is installed on the child itself, whose size is the one reported.
MeasureChildSize::MeasureChildSize(QWidget *child,
                                   std::function<void(QSizeF)> onChange,
                                   QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_onChange(std::move(onChange))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->installEventFilter(this);
}

bool MeasureChildSize::eventFilter(QObject *watched, QEvent *event)
{
    // m_recorded starts as the invalid size (-1, -1), so the first real size counts as a change.
    // Recording it here, before the delayed report, keeps a second resize to the same size quiet.
    if (watched == m_child && event->type() == QEvent::Resize && m_child->size() != m_recorded) {
        m_recorded = m_child->size();
        // Reported once the current layout pass is done.
        QTimer::singleShot(0, this, [this, size = QSizeF(m_recorded)] {
            if (m_onChange)
                m_onChange(size);
        });
    }
    return QWidget::eventFilter(watched, event);
}

kit::Icon attachmentIconFor(WidgetView view)
{
    // at() checks the index: a view without an entry in the table throws std::out_of_range instead
    // of reading past its end. Value 15, the last one, gives 0xE0F0.
    return viewIcons.at(static_cast<std::size_t>(view));
}

DockedAiComposer::DockedAiComposer(DockedAiComposerInputs inputs, bool collapsed, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_collapsed(collapsed)
{
    setObjectName(QStringLiteral("dockedAiComposer"));
    showVariant(collapsed);
}

DockedAiComposer::~DockedAiComposer()
{
    // The running swap is a child deleted after this part of the composer is gone.
    if (m_transition)
        disconnect(m_transition, nullptr, this, nullptr);
}

void DockedAiComposer::setCollapsed(bool collapsed)
{
    // The same state again keeps the running variant, with whatever has been typed or opened in
    // it. Without a shown variant the call goes on and builds one.
    if (collapsed == m_collapsed && m_shown)
        return;
    // Set before showVariant, because placement and the height reports of the new variant compare
    // against m_collapsed.
    m_collapsed = collapsed;
    showVariant(collapsed);
}

kit::SnapshotTiming DockedAiComposer::swapTiming()
{
    return {std::chrono::milliseconds(420),
            QEasingCurve(QEasingCurve::OutCubic),
            std::chrono::milliseconds(520),
            QEasingCurve(QEasingCurve::InQuart)};
}

// Replaces the shown variant by a newly built one; nothing of the old widget is reused. The order
// matters: an earlier swap is settled and its outgoing variant deleted before m_shown moves on, so
// at most two variants are held at a time.
void DockedAiComposer::showVariant(bool collapsed)
{
    QWidget *body = collapsed ? buildPill() : buildExpanded();
    const bool isCollapsed = collapsed;
    // Each wrapper remembers the state it was built for, so a late report from the variant on its
    // way out is dropped. A pill 44 px high reports 44 + 20 = 64, an empty creator box of 56 px
    // reports 56 + 16 = 72.
    auto *measured = new MeasureChildSize(
        body,
        [self = QPointer(this), isCollapsed](QSizeF size) {
            // Only the variant shown reports.
            // The band of the page it covers, the gap below it included, so that the
            // dashboard's last row scrolls clear of it.
            if (self && self->m_collapsed == isCollapsed && self->m_inputs.onHeight)
                self->m_inputs.onHeight(size.height()
                                        + (isCollapsed ? pillGapBelow : composerGapBelow));
        },
        this);
    // An explicit hide keeps the new variant from appearing together with its parent; it is shown
    // by the swap's callback or by the branch without a transition.
    measured->hide();
    // A swap still running gives way to the new one.
    if (m_transition)
        m_transition->settle();
    if (m_outgoing)
        delete m_outgoing.data();
    QPointer<QWidget> old = m_shown;
    m_shown = measured;
    // An old variant that is not visible is left out of m_outgoing, so the composer's rectangle
    // does not grow for something that cannot be seen. As the state has flipped, the outgoing one
    // has the opposite form.
    if (old && old->isVisible()) {
        m_outgoing = old;
        m_outgoingCollapsed = !collapsed;
    }
    // The area holds both variants while they swap, so neither picture is cut off.
    placeInParent();
    const QPointer<QWidget> incoming(measured);
    auto *transition = kit::SnapshotTransition::swap(
        old,
        measured,
        [old, incoming] {
            if (old)
                old->hide();
            if (incoming)
                incoming->show();
        },
        swapTiming());
    // Without a transition the change is immediate. The old variant is released with deleteLater
    // because this call can come from a press on its own pill or hide button, whose handler is
    // then still running.
    if (!transition) {
        if (old)
            old->deleteLater();
        m_outgoing = nullptr;
        measured->show();
        // With m_outgoing cleared, the rectangle shrinks from both boxes to the box of the new
        // variant.
        placeInParent();
        return;
    }
    m_transition = transition;
    // The end of the swap is taken from the destruction of the transition. Deleting the old
    // variant also clears m_outgoing if it pointed there; if a newer swap has put another variant
    // in it, that one stays.
    connect(transition, &QObject::destroyed, this, [this, old] {
        delete old.data(); // hidden since the swap began; nothing of it runs now
        if (m_outgoing == old)
            m_outgoing = nullptr;
        placeInParent();
    });
}

QWidget *DockedAiComposer::current() const
{
    const auto *measured = qobject_cast<MeasureChildSize *>(m_shown.data());
    return measured ? measured->child() : nullptr;
}

// Returns the box in the coordinates of the area, measured from the hints of the wrapped child, or
// an empty rectangle without a child. In an area of 1200 x 800 a pill of 140 x 44 stands at x =
// (1200 - 140) / 2 = 530, y = 800 - 20 - 44 = 736.
QRect DockedAiComposer::boxOf(const QWidget *variant, bool collapsed, QSize area)
{
    const auto *measured = qobject_cast<const MeasureChildSize *>(variant);
    const QWidget *body = measured ? measured->child() : nullptr;
    if (!body)
        return {};
    if (collapsed) {
        const QSize hint = body->sizeHint();
        return {(area.width() - hint.width()) / 2,
                area.height() - pillGapBelow - hint.height(),
                hint.width(),
                hint.height()};
    }
    // Leaves at least 16 px on each side until the 640 limit takes over: an area 1200 wide gives
    // 640 at x = 280, one 600 wide gives 568 at x = 16. An area narrower than 32 px gives 0, not a
    // negative width.
    const int width = std::max(0, std::min(maxWidth, area.width() - 32));
    // Content that wraps has its height asked for at the final width, since a narrower composer
    // may need more lines.
    const int height =
        body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
    return {(area.width() - width) / 2, area.height() - composerGapBelow - height, width, height};
}

QRect DockedAiComposer::placement(QSize area) const
{
    QRect box = boxOf(m_shown, m_collapsed, area);
    // The union holds both variants during a swap. A pill at (530, 736) of 140 x 44 and an
    // expanded box at (280, 664) of 640 x 120 give the expanded box, which contains the pill.
    if (m_outgoing)
        box |= boxOf(m_outgoing, m_outgoingCollapsed, area);
    return box;
}

QSize DockedAiComposer::area() const
{
    return parentWidget() ? parentWidget()->size() : size();
}

void DockedAiComposer::placeInParent()
{
    if (parentWidget())
        setGeometry(placement(area()));
    // Called directly as well, because setGeometry with an unchanged size sends no resize event,
    // while the variants inside may still have to move.
    placeVariants();
}

void DockedAiComposer::placeVariants()
{
    const QSize space = area();
    // The origin is taken from the computed placement and not from pos(), so the variants keep
    // their places inside the composer while its owner slides it elsewhere.
    const QPoint origin = placement(space).topLeft();
    if (m_shown)
        m_shown->setGeometry(boxOf(m_shown, m_collapsed, space).translated(-origin));
    if (m_outgoing)
        m_outgoing->setGeometry(boxOf(m_outgoing, m_outgoingCollapsed, space).translated(-origin));
}

void DockedAiComposer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeVariants();
}

bool DockedAiComposer::event(QEvent *event)
{
    // A variant asks for another size when its content's hint changes (the creator's toolbar
    // appears once the creator is laid out): it takes its new box, and its measured height
    // moves the composer.
    if (event->type() == QEvent::LayoutRequest)
        placeVariants();
    return QWidget::event(event);
}

QWidget *DockedAiComposer::buildPill()
{
    // Pressing does not change the composer itself: it asks the owner, which keeps the state and
    // calls setCollapsed back. The same holds for the hide button in buildExpanded.
    return new ComposerPill(
        [self = QPointer(this)] {
            if (self && self->m_inputs.setCollapsed)
                self->m_inputs.setCollapsed(false);
        },
        nullptr);
}

QWidget *DockedAiComposer::buildExpanded()
{
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Read once, for the tooltip below; a widget added later changes the wording when the expanded
    // form is next built.
    const bool hasWidgets = m_inputs.widgets && !m_inputs.widgets().empty();
    const auto button = [buttons, row](kit::Icon icon,
                                       const char *name,
                                       const QString &tooltip,
                                       std::function<void()> onPressed) {
        auto *b = new kit::TavroloIconButton(
            icon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = std::move(onPressed), .tooltip = tooltip, .iconSize = 16},
            buttons);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    const QPointer<DockedAiComposer> self(this);
    m_attachButton = button(kit::icons::paperclip,
                            "ai_composer_attach_widget_button",
                            hasWidgets ? QStringLiteral("Attach widget to AI chat")
                                       : QStringLiteral("No widgets to attach"),
                            [self] {
                                if (self)
                                    self->openAttachMenu();
                            });
    button(sidePanelIcon, "ai_composer_expand_button", QStringLiteral("Open side panel"), [self] {
        if (self && self->m_inputs.toggleSidePanel)
            self->m_inputs.toggleSidePanel();
    });
    button(kit::icons::chevronDown,
           "ai_composer_hide_button",
           QStringLiteral("Hide AI widget composer"),
           [self] {
               if (self && self->m_inputs.setCollapsed)
                   self->m_inputs.setCollapsed(true);
           });
    // The creator may be absent or return null, and both cases end in the empty box, so the
    // expanded form has a body to measure.
    QWidget *creator = m_inputs.creator ? m_inputs.creator(nullptr) : nullptr;
    if (!creator)
        creator = new EmptyCreatorBox(nullptr);
    return new ExpandedComposer(creator, buttons, nullptr);
}

void DockedAiComposer::openAttachMenu()
{
    // The widgets are read again at this moment, so the menu lists the dashboard as it is now,
    // whatever the tooltip says.
    const auto widgets =
        m_inputs.widgets ? m_inputs.widgets() : std::vector<widget_spec::TavroloWidgetSpecV2>{};
    if (widgets.empty() || !m_attachButton)
        return;
    std::vector<kit::TavroloMenuItem> items;
    for (const auto &widget : widgets) {
        const std::string_view name = widget_spec::enumName(widget.view());
        const QString viewName =
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        // The action holds its own copies of the callback and the widget, so choosing an entry
        // does not need the composer or the list to exist any more.
        items.push_back({.icon = attachmentIconFor(widget.view()),
                         .label = widget.title(),
                         .action =
                             [attach = m_inputs.attach, widget] {
                                 if (attach)
                                     attach(widget);
                             },
                         .trailing = [viewName]() -> QWidget * {
                             // Made by the menu when it needs the label, so the muted colour, the
                             // theme's onSurface at 60 %, is read at that time.
                             auto *label = new QLabel(viewName);
                             QColor muted = kit::ThemeService::current().app.scheme.onSurface;
                             muted.setAlphaF(0.6);
                             QPalette palette = label->palette();
                             palette.setColor(QPalette::WindowText, muted);
                             label->setPalette(palette);
                             return label;
                         }});
    }
    runtime::fireAndForget(kit::showTavroloContextMenu(m_attachButton, std::move(items)),
                           QStringLiteral("attach widget menu"));
}

} // namespace tavrolo::home
