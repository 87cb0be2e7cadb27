#include "ui_kit/kit/motion.h"

#include "common/ui_util.h"

namespace tavrolo::kit {

namespace {
Motion fullMotion(MotionKind kind)
{
    using std::chrono::milliseconds;
    switch (kind) {
    case MotionKind::Hover:
        return {milliseconds(120), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::Press:
        break;
    case MotionKind::MenuStagger:
        // Linear: each entry applies its own curve over its slice of the run.
        return {milliseconds(400), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::MenuSection:
        return {milliseconds(250), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::BikeRide:
        return {milliseconds(1600), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::IconPulse:
        return {milliseconds(600), QEasingCurve(QEasingCurve::InOutQuad)};
    case MotionKind::BouncySpin:
        // Linear: the turn and the growth apply their own curves to the value.
        return {milliseconds(2000), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::EcgBeat:
        return {milliseconds(1400), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::SegmentSwitch:
        return {milliseconds(160), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::SizeChange:
        return {milliseconds(200), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::ChartEntrance:
        return {milliseconds(1000), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::Emphasis:
        return {milliseconds(150), QEasingCurve(QEasingCurve::InOutQuad)};
    case MotionKind::WindowPlacement:
        return {milliseconds(200), QEasingCurve(QEasingCurve::InOutQuad)};
    case MotionKind::SidebarToggle:
        // Linear: the sidebar applies its own curves to the value.
        return {milliseconds(280), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::RowEntrance:
        // Linear: each row applies its own interval and curve to the run.
        return {milliseconds(600), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::CardExpand:
        return {milliseconds(300), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::PaletteEntrance:
        // Linear: the slide and the fade apply their own curves to the run.
        return {milliseconds(300), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::PopupEntrance:
    case MotionKind::SidebarSection:
        // Linear: the surface applies its own curve to the run.
        return {milliseconds(200), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::PopupRowFill:
        // Linear: the rows apply their own curve to the run.
        return {milliseconds(150), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::CrossFade:
        return {milliseconds(300), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::Reveal:
    case MotionKind::ComposerPanel:
        return {milliseconds(180), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::GridPlacement:
        return {milliseconds(200), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::DialogInset:
        return {milliseconds(100), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::GaugeArc:
        return {milliseconds(500), QEasingCurve(QEasingCurve::Linear)};
    case MotionKind::ValueRoll:
        return {milliseconds(300), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::SeriesDetails:
    case MotionKind::IndicatorTurn:
        return {milliseconds(200), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::CardReveal:
        return {milliseconds(250), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::ChatCardResize:
        return {milliseconds(220), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::CardFrame:
        return {milliseconds(300), QEasingCurve(QEasingCurve::InOutCubic)};
    case MotionKind::CardHoverGrow:
        return {milliseconds(150), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::ProgressStep:
        return {milliseconds(220), QEasingCurve(QEasingCurve::OutCubic)};
    case MotionKind::ComposerField:
        return {milliseconds(200), QEasingCurve(QEasingCurve::InOutCubic)};
    }
    return {milliseconds(150), QEasingCurve(QEasingCurve::OutQuad)};
}
} // namespace

Motion Motion::of(MotionKind kind)
{
    Motion motion = fullMotion(kind);
    if (common::shouldReduceMotion())
        motion.duration = std::chrono::milliseconds(0);
    return motion;
}

} // namespace tavrolo::kit
