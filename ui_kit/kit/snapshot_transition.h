#pragma once

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace tavrolo::kit {

/// How a picture is drawn at progress t (0 to 1) of its entrance: faded in and grown from
/// `startScale` to its full size.
struct SnapshotFrame
{
    double opacity = 1.0;
    double scale = 1.0;

    bool operator==(const SnapshotFrame &) const = default;
};

[[nodiscard]] SnapshotFrame snapshotFrame(double t, double startScale = 0.94);

/// The box scaled by `scale`, its bottom centre kept in place.
[[nodiscard]] QRectF scaledFromBottomCentre(const QRectF &box, double scale);

/// How long each picture takes and along which curve: the incoming one runs its entrance
/// forward, the outgoing one runs it backwards, both starting together.
struct SnapshotTiming
{
    std::chrono::milliseconds in{};
    QEasingCurve inCurve;
    std::chrono::milliseconds out{};
    QEasingCurve outCurve;

    /// The kit's composer panel motion both ways.
    [[nodiscard]] static SnapshotTiming composerPanel();

    [[nodiscard]] std::chrono::milliseconds total() const { return std::max(in, out); }
};

/// Where the outgoing and the incoming picture stand in their entrances (0 hidden, 1 whole)
/// `elapsed` into the swap.
struct SnapshotProgress
{
    double outgoing = 1.0;
    double incoming = 0.0;

    bool operator==(const SnapshotProgress &) const = default;
};

[[nodiscard]] SnapshotProgress snapshotProgress(std::chrono::milliseconds elapsed,
                                                const SnapshotTiming &timing);

/// Switches one view for another over pictures of both: the outgoing picture fades out and
/// shrinks to 0.94 while the incoming one fades in and grows from 0.94, both anchored at their
/// bottom centres and clipped to the common parent. The real incoming view stays in its place
/// (hidden under the pictures) and takes input at once. Deletes itself at the end.
class SnapshotTransition final : public QWidget
{
    Q_OBJECT

public:
    /// Pictures `outgoing`, runs `change` (which hides it and shows `incoming`), pictures
    /// `incoming` and runs the transition over their common parent. Both views must share that
    /// parent. Under reduced motion only `change` runs and null is returned.
    static SnapshotTransition *swap(QWidget *outgoing,
                                    QWidget *incoming,
                                    const std::function<void()> &change,
                                    const SnapshotTiming &timing = SnapshotTiming::composerPanel());

    /// The share of the swap's time gone: 0 at the start, 1 at the end.
    [[nodiscard]] double progress() const { return m_progress; }

    /// Holds the transition at the share t of its time (for pictures of a moment of it).
    void freezeAt(double t);

    /// Ends it now.
    void settle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SnapshotTransition(QWidget *parent,
                       QPixmap outgoing,
                       QRect outgoingBox,
                       QPixmap incoming,
                       QWidget *incomingView,
                       SnapshotTiming timing);
    void finish();

    QPixmap m_outgoing;
    QRect m_outgoingBox;
    QPixmap m_incoming;
    QPointer<QWidget> m_incomingView;
    SnapshotTiming m_timing;
    QVariantAnimation *m_animation;
    double m_progress = 0.0;
};

} // namespace tavrolo::kit
