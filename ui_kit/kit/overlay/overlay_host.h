#pragma once

#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::kit {

/// What a placement sees: the host's size, the surface's preferred size and, for anchored
/// surfaces, the anchor's rectangle in host coordinates.
struct PlacementInput
{
    QSize area;
    QSize surfaceHint;
    std::optional<QRect> anchor;
    const QWidget *surface = nullptr; ///< for its height at a width
};

struct SurfaceOptions
{
    QColor barrierColor = Qt::transparent; ///< painted over everything below the surface
    bool dismissible = true;               ///< a barrier tap and Escape dismiss it
    QString group{};                       ///< surfaces of one group are not "outside" each other
    std::function<QRect(const PlacementInput &)> place; ///< the surface's geometry in the host
    QPointer<QWidget> anchor{}; ///< placed again when it moves; its loss dismisses the surface
    /// Only the surface takes the pointer: beside it presses, moves and hovers reach what lies
    /// below. No barrier, no focus taken, never dismissed by Escape or a press elsewhere; it
    /// follows every move of its anchor and of the anchor's parents, and goes when the anchor
    /// is hidden. A surface transparent for the mouse lets the pointer through over itself too.
    bool passThrough = false;
};

class OverlayLayer;

/// The one transparent child over a window that shows its dialogs, sheets, menus and popovers.
/// Surfaces stack; each has its own barrier. Every surface ends with a value (closed) or without
/// (dismissed by a barrier tap, Escape, its anchor going away, or the window closing).
class OverlayHost final : public QWidget
{
    Q_OBJECT

public:
    /// Covers the window and follows its size.
    explicit OverlayHost(QWidget *window);
    ~OverlayHost() override;

    /// The host of the widget's window; made over that window when it has none.
    [[nodiscard]] static OverlayHost *of(QWidget *widget);

    /// Shows the surface (the host takes it) and returns its outcome.
    std::shared_ptr<SurfaceOutcome> open(QWidget *surface, SurfaceOptions options);

    /// Closes the surface that holds `widget`, with a value or, when empty, as dismissed.
    static void finish(QWidget *widget, std::any value = {});

    /// Dismisses the surface, and every surface opened above it.
    void dismiss(QWidget *surface);

    /// Dismisses every surface of the group.
    void dismissGroup(const QString &group);

    void dismissAll();

    /// Dismisses the surface that holds the widget, with the rest of its group.
    void dismissWithGroup(QWidget *widget);

    [[nodiscard]] int surfaceCount() const { return static_cast<int>(m_layers.size()); }

    [[nodiscard]] QWidget *topSurface() const;

    /// The barrier colour of the surface's layer (transparent without a barrier).
    [[nodiscard]] QColor barrierColorOf(const QWidget *surface) const;

    /// Whether a barrier tap and Escape dismiss the surface.
    [[nodiscard]] bool isDismissible(const QWidget *surface) const;

    /// Places every surface again (after its content changed size).
    void relayout();

    /// Handed a press on the barrier of a layer, in host coordinates.
    void barrierPressed(OverlayLayer *layer, QPoint at);

    /// Where a shadow of the surface is painted so that nothing clips it: the host's window for
    /// a pass-through surface, else the surface's own parent.
    [[nodiscard]] static QWidget *shadowParentOf(const QWidget *surface);

signals:
    void surfacesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeLayer(OverlayLayer *layer, std::any value);
    void place(OverlayLayer *layer);
    [[nodiscard]] OverlayLayer *layerOf(const QWidget *widget) const;
    void watchAnchor(QWidget *anchor);
    /// Watches the anchor's parents too, for a surface that follows it.
    void followAnchor(QWidget *anchor);
    /// Limits the pointer to the barriers and the pass-through surfaces.
    void updatePointerRegion();
    void dismissHiddenAnchors();

    std::vector<OverlayLayer *> m_layers;
};

} // namespace tavrolo::kit
