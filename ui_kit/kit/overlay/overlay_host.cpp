/*
 * Keeps a stack of surfaces over one window, each in an OverlayLayer that covers the host, paints
 * the barrier and receives the presses beside the surface. open() pushes a layer, places it and
 * moves the focus into it; finishing, dismissing, a lost anchor and the window's close lead to
 * closeLayer, which resolves the outcome. m_layers, ordered from bottom to top, is the shared
 * state from which lookups, places and the pointer mask are worked out. Event filters on the
 * window, the surfaces and the anchors keep those places current.
 */
#include "ui_kit/kit/overlay/overlay_host.h"

#include "logging/log_manager.h"
#include "ui_kit/kit/overlay/dismiss_guard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace tavrolo::kit {

/// One surface with its barrier, covering the host.
class OverlayLayer final : public QWidget
{
public:
    // The window's focus widget is noted here, before open() moves the focus, so that closeLayer
    // can give it back. m_anchor is read from m_options and must stay declared after it.
    OverlayLayer(OverlayHost *host, QWidget *surface, SurfaceOptions options)
        : QWidget(host)
        , m_host(host)
        , m_surface(surface)
        , m_options(std::move(options))
        , m_outcome(std::make_shared<SurfaceOutcome>())
        , m_focusBefore(host->window()->focusWidget())
        , m_anchor(m_options.anchor.data())
    {
        setObjectName(QStringLiteral("overlay-barrier"));
        surface->setParent(this);
    }

    [[nodiscard]] QWidget *surface() const { return m_surface; }

    [[nodiscard]] const SurfaceOptions &options() const { return m_options; }

    [[nodiscard]] const std::shared_ptr<SurfaceOutcome> &outcome() const { return m_outcome; }

    [[nodiscard]] QWidget *focusBefore() const { return m_focusBefore; }

    [[nodiscard]] bool isAnchoredTo(const QObject *anchor) const { return m_anchor == anchor; }

    [[nodiscard]] bool isPassThrough() const { return m_options.passThrough; }

    /// The guards in the surface on a dismissal by the user; true without one.
    [[nodiscard]] bool userMayDismiss() const { return kit::userMayDismiss(m_surface); }

    /// The surface's size hint when it was last placed.
    QSize placedHint;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (m_options.barrierColor.alpha() > 0)
            QPainter(this).fillRect(rect(), m_options.barrierColor);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Presses the surface's own children leave unhandled arrive here too.
        if (m_surface && m_surface->geometry().contains(event->position().toPoint()))
            return;
        // Passed on in the host's coordinates, because barrierPressed compares the point with
        // surfaces of other layers.
        m_host->barrierPressed(this, mapToParent(event->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Escape that no control inside the surface took.
        if (event->key() != Qt::Key_Escape)
            return QWidget::keyPressEvent(event);
        if (m_options.dismissible && !m_options.passThrough && userMayDismiss())
            m_host->dismiss(m_surface);
        // Accepted even when the surface stays open, so that Escape does not travel on to the
        // window.
        event->accept();
    }

private:
    OverlayHost *m_host;
    QPointer<QWidget> m_surface;
    SurfaceOptions m_options;
    std::shared_ptr<SurfaceOutcome> m_outcome;
    QPointer<QWidget> m_focusBefore;
    const QObject *m_anchor; ///< only compared: a widget's QPointer clears after `destroyed`
};

OverlayHost::OverlayHost(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("overlayHost"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    hide();
}

OverlayHost::~OverlayHost()
{
    // Surfaces still open at this point do not pass through closeLayer; without this, whoever
    // waits for their outcome would hear nothing.
    for (auto *layer : m_layers)
        layer->outcome()->resolve();
}

OverlayHost *OverlayHost::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *host = window->findChild<OverlayHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

std::shared_ptr<SurfaceOutcome> OverlayHost::open(QWidget *surface, SurfaceOptions options)
{
    // Noted now, because options is moved into the layer below.
    const bool passThrough = options.passThrough;
    if (options.anchor) {
        watchAnchor(options.anchor);
        if (passThrough)
            followAnchor(options.anchor);
    }
    auto *layer = new OverlayLayer(this, surface, std::move(options));
    // A pass-through surface is watched for its place; any other for its size hint, so that a
    // dialog whose content changes (a list that gives way to a form) is placed again.
    surface->installEventFilter(this);
    m_layers.push_back(layer);
    setGeometry(parentWidget()->rect());
    layer->setGeometry(rect());
    show();
    raise();
    layer->show();
    layer->raise();
    surface->show();
    // Placed after the surface is shown: updatePointerRegion() gives a hidden pass-through surface
    // no region, and presses would go past it.
    place(layer);
    if (passThrough) {
        // It only shows beside what the user works in: the focus stays there.
        emit surfacesChanged();
        return layer->outcome();
    }
    // The focus goes to the first child, in the order of the object tree, that accepts Tab and is
    // not hidden.
    QWidget *target = surface;
    for (auto *child : surface->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(surface)) {
            target = child;
            break;
        }
    }
    // With no such child the surface itself takes the focus, so that an Escape it leaves unhandled
    // still reaches its layer.
    if (target == surface)
        surface->setFocusPolicy(Qt::ClickFocus);
    target->setFocus(Qt::PopupFocusReason);
    emit surfacesChanged();
    return layer->outcome();
}

// Climbs from the widget to the host, so a button deep inside a surface can close it with a
// result. Once closed, the layer has no parent: a second call from the same surface finds no host
// and only logs the warning.
void OverlayHost::finish(QWidget *widget, std::any value)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *host = qobject_cast<OverlayHost *>(at->parentWidget()); host) {
            if (auto *layer = host->layerOf(widget))
                host->closeLayer(layer, std::move(value));
            return;
        }
    }
    logging::getLogger().warning(QStringLiteral("[kit] A surface outside any overlay was closed"));
}

QWidget *OverlayHost::topSurface() const
{
    return m_layers.empty() ? nullptr : m_layers.back()->surface();
}

QColor OverlayHost::barrierColorOf(const QWidget *surface) const
{
    const auto *layer = layerOf(surface);
    return layer ? layer->options().barrierColor : QColor(Qt::transparent);
}

bool OverlayHost::isDismissible(const QWidget *surface) const
{
    const auto *layer = layerOf(surface);
    return layer && layer->options().dismissible && !layer->options().passThrough;
}

// Neither the guards nor the dismissible option are asked here; the layer's Escape handler checks
// both before it calls this.
void OverlayHost::dismiss(QWidget *surface)
{
    if (auto *layer = layerOf(surface))
        closeLayer(layer, {});
}

// closeLayer changes m_layers and may take several layers down, so the iterators cannot be used
// afterwards. The search starts again until no surface of the group is left.
void OverlayHost::dismissGroup(const QString &group)
{
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        if ((*it)->options().group == group) {
            closeLayer(*it, {});
            return dismissGroup(group);
        }
    }
}

void OverlayHost::dismissWithGroup(QWidget *widget)
{
    auto *layer = layerOf(widget);
    if (!layer)
        return;
    // An empty name would match every surface without a group, so such a surface is closed by
    // itself.
    if (const QString group = layer->options().group; !group.isEmpty())
        dismissGroup(group);
    else
        closeLayer(layer, {});
}

void OverlayHost::dismissAll()
{
    // Closing the bottom layer takes down those above it, so one round is usually enough. The loop
    // also catches a surface opened meanwhile by someone reacting to an outcome.
    while (!m_layers.empty())
        closeLayer(m_layers.front(), {});
}

// With A, B and C opened in that order, closing A closes C, then B, then A, and only the outcome
// of A gets the value. A layer that has already left the stack is ignored.
void OverlayHost::closeLayer(OverlayLayer *layer, std::any value)
{
    const auto at = std::find(m_layers.begin(), m_layers.end(), layer);
    if (at == m_layers.end())
        return;
    // The surfaces above it were opened from it and go with it, as dismissed.
    while (m_layers.back() != layer)
        closeLayer(m_layers.back(), {});
    // Taken off the stack before the hiding, the focus change and the outcome, any of which can
    // call back into the host.
    m_layers.pop_back();
    layer->hide();
    // Out of the host at once, so that nothing finds it while it waits for deletion.
    layer->setParent(nullptr);
    // A pass-through layer never took the focus, so it has none to give back.
    const QPointer<QWidget> focusBefore = layer->isPassThrough() ? nullptr : layer->focusBefore();
    const auto outcome = layer->outcome();
    // The call may come from one of the layer's own event handlers, which must still be able to
    // return.
    layer->deleteLater();
    if (m_layers.empty())
        hide();
    updatePointerRegion();
    if (focusBefore && focusBefore->isVisible())
        focusBefore->setFocus(Qt::PopupFocusReason);
    // Resolved only when the stack, the mask and the focus are settled, so that a receiver can
    // open the next surface right away.
    outcome->resolve(std::move(value));
    emit surfacesChanged();
}

void OverlayHost::barrierPressed(OverlayLayer *layer, QPoint at)
{
    const QString group = layer->options().group;
    if (!group.isEmpty()) {
        // A press on another surface of the group closes only what lies above that surface.
        for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
            auto *member = *it;
            if (member != layer && member->options().group == group && member->surface()
                && member->surface()->geometry().contains(at)) {
                // For a member at index i the distance to rend() is i + 1, the layer just above
                // it. With three layers and a press on the surface at index 0, this closes index 1
                // and, with it, index 2.
                closeLayer(m_layers[std::distance(it, m_layers.rend())], {});
                return;
            }
        }
        // The press hit no other surface of the group, so the whole group closes.
        if (layer->options().dismissible)
            dismissGroup(group);
        return;
    }
    if (layer->options().dismissible && layer->userMayDismiss())
        closeLayer(layer, {});
}

void OverlayHost::relayout()
{
    for (auto *layer : m_layers)
        place(layer);
}

void OverlayHost::place(OverlayLayer *layer)
{
    QWidget *surface = layer->surface();
    if (!surface)
        return;
    layer->setGeometry(rect());
    const auto &options = layer->options();
    // The limits set on the surface win over its hint: a hint 500 wide with a maximum of 420 gives
    // 420.
    const QSize hint =
        surface->sizeHint().expandedTo(surface->minimumSize()).boundedTo(surface->maximumSize());
    // The unclamped hint is kept, since eventFilter compares it with a fresh sizeHint().
    layer->placedHint = surface->sizeHint();
    PlacementInput input{size(), hint, std::nullopt, surface};
    // The anchor is not a child of the host, so its position is taken in the window and then
    // shifted by the host's own.
    if (options.anchor)
        input.anchor =
            QRect(options.anchor->mapTo(window(), QPoint(0, 0)) - pos(), options.anchor->size());
    // Without a place function the surface sits in the host's top left corner at its hinted size.
    surface->setGeometry(options.place ? options.place(input)
                                       : QRect(QPoint(0, 0), input.surfaceHint));
    updatePointerRegion();
}

// Decides where the host takes the mouse. A single ordinary layer claims the whole host; with
// pass-through layers alone, the mask is the union of their surfaces, and presses elsewhere reach
// the window beneath.
void OverlayHost::updatePointerRegion()
{
    QRegion region;
    bool whole = false;
    for (auto *layer : m_layers) {
        if (!layer->isPassThrough()) {
            // The loop goes on, because the pass-through layers still need their own masks.
            whole = true;
            continue;
        }
        // A surface that only shows (transparent for the mouse) takes no part of it either.
        const QWidget *surface = layer->surface();
        const QRegion own = surface && surface->isVisibleTo(layer)
                                    && !surface->testAttribute(Qt::WA_TransparentForMouseEvents)
                                ? QRegion(surface->geometry())
                                : QRegion();
        // An empty mask is no mask at all: a layer with nothing to show steps aside instead.
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, own.isEmpty());
        if (!own.isEmpty() && layer->mask() != own)
            layer->setMask(own);
        region += own;
    }
    if (whole) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // A mask left from a time with pass-through layers alone would cut off the barrier.
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (!region.isEmpty() && mask() != region)
        setMask(region);
}

QWidget *OverlayHost::shadowParentOf(const QWidget *surface)
{
    QWidget *parent = surface->parentWidget();
    // A pass-through layer shows only its surface: a shadow inside it would be cut off.
    if (const auto *layer = dynamic_cast<const OverlayLayer *>(parent);
        layer && layer->isPassThrough()) {
        // The host can be masked to the same surfaces, so the shadow has to go one level further
        // up, into the window.
        if (auto *host = qobject_cast<OverlayHost *>(layer->parentWidget()))
            return host->parentWidget();
    }
    return parent;
}

// Matches the layer or its surface at each step up, so a widget at any depth is found; null or a
// widget outside the stack gives null.
OverlayLayer *OverlayHost::layerOf(const QWidget *widget) const
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        for (auto *layer : m_layers) {
            if (layer == at || layer->surface() == at)
                return layer;
        }
    }
    return nullptr;
}

void OverlayHost::watchAnchor(QWidget *anchor)
{
    anchor->installEventFilter(this);
    // Each open() on this anchor adds a connection that closes at most one layer, so several
    // surfaces on one anchor all go.
    connect(anchor, &QObject::destroyed, this, [this](QObject *gone) {
        // A surface whose anchor went away is dismissed.
        const auto lost = std::find_if(m_layers.begin(), m_layers.end(), [gone](auto *layer) {
            return layer->isAnchoredTo(gone);
        });
        if (lost != m_layers.end())
            closeLayer(*lost, {});
    });
}

void OverlayHost::followAnchor(QWidget *anchor)
{
    // A scrolled list or a sliding panel moves the anchor without a move of its own.
    for (QWidget *at = anchor->parentWidget(); at && at != parentWidget() && !at->isWindow();
         at = at->parentWidget())
        at->installEventFilter(this);
}

void OverlayHost::dismissHiddenAnchors()
{
    for (auto *layer : m_layers) {
        const QWidget *anchor = layer->options().anchor;
        if (layer->isPassThrough() && anchor && !anchor->isVisible()) {
            // The loop cannot continue over the changed m_layers, so the check starts afresh.
            closeLayer(layer, {});
            return dismissHiddenAnchors();
        }
    }
}

// The order of the cases matters: ordinary surfaces first, then the window, then pass-through
// surfaces. What remains is an anchor or one of its parents, whose moves place all layers again.
// The events are only watched and still reach their receiver.
bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const auto passThroughSurface = [&] {
        return std::any_of(m_layers.begin(), m_layers.end(), [watched](auto *layer) {
            return layer->isPassThrough() && layer->surface() == watched;
        });
    };
    const auto shownSurface =
        std::find_if(m_layers.begin(), m_layers.end(), [watched](auto *layer) {
            return !layer->isPassThrough() && layer->surface() == watched;
        });
    if (shownSurface != m_layers.end()) {
        OverlayLayer *layer = *shownSurface;
        // Layout requests that leave the hint unchanged are skipped, so the surface is not placed
        // again for nothing.
        if (type == QEvent::LayoutRequest && layer->surface()->sizeHint() != layer->placedHint)
            place(layer);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == parentWidget()) {
        if (type == QEvent::Resize) {
            // The host is resized first, because place() measures by its size.
            setGeometry(parentWidget()->rect());
            relayout();
        } else if (type == QEvent::Close) {
            dismissAll();
        }
    } else if (passThroughSurface()) {
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show
            || type == QEvent::Hide)
            updatePointerRegion();
    } else if (type == QEvent::Move || type == QEvent::Resize) {
        relayout();
    } else if (type == QEvent::Hide) {
        dismissHiddenAnchors();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::kit
