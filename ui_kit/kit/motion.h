#pragma once

#include <QEasingCurve>

#include <chrono>

namespace tavrolo::kit {

/// The kit's animations.
enum class MotionKind {
    Hover,           ///< a control's hover and pressed fills fading in and out
    Press,           ///< the press reaction of the native-style icon button
    MenuStagger,     ///< the entries of a bottom-sheet menu coming in one after another
    MenuSection,     ///< an expandable section of a bottom-sheet menu opening and closing
    BikeRide,        ///< one cycle of the riding bike, repeated
    IconPulse,       ///< one way of a pulsing picture's fade
    BouncySpin,      ///< one turn of the bouncing, spinning picture
    EcgBeat,         ///< one beat of the heart trace
    SegmentSwitch,   ///< the selected segment's fill moving to another segment
    SizeChange,      ///< a field's trailing button appearing or going
    ChartEntrance,   ///< a painted chart fading in when first shown
    Emphasis,        ///< a legend entry or card taking or losing its emphasis
    WindowPlacement, ///< an in-window detail window moving to a new place
    SidebarToggle,   ///< the desktop sidebar collapsing or expanding (the value, linear)
    RowEntrance,     ///< a data table's rows coming in one after another (the run, linear)
    CardExpand,      ///< an expandable card revealing or hiding its content
    Reveal,          ///< a group of controls growing in (going out is linear, same duration)
    ComposerPanel,   ///< the AI side panel sliding in and out with its barrier
    PaletteEntrance, ///< the command palette sliding down and fading in (the run, linear)
    PopupEntrance,   ///< a floating list beside its item growing and fading in (the run, linear)
    PopupRowFill,    ///< a row of a floating list taking or losing its fill (the run, linear)
    SidebarSection,  ///< a sidebar item's sub items unfolding or folding (the run, linear)
    GridPlacement,   ///< a dashboard tile moving or resizing to its slots
    DialogInset,     ///< a full-window dialog's distance to the window edges changing
    CrossFade,       ///< one content fading out while the next fades in over it
    GaugeArc,        ///< a progress gauge's arc filling from empty to its value (linear)
    ValueRoll,       ///< a large value's changed digits rolling to the new ones
    SeriesDetails,   ///< a graph series row showing or hiding its detail groups
    CardReveal,      ///< a compact series card sliding its settings open or shut
    IndicatorTurn,   ///< an expand indicator turning by half a turn
    ChatCardResize,  ///< a floating chat card growing or shrinking with its content
    CardFrame,       ///< a list card's frame colour fading to a new colour
    CardHoverGrow,   ///< a list card growing a little under the pointer
    ProgressStep,    ///< a step indicator's bars or dots taking their new colour and size
    ComposerField,   ///< the chat composer's text field growing or shrinking with its lines
};

/// Duration and easing of every kit animation. The duration is zero while the platform asks
/// for reduced motion, so the animation jumps to its end.
struct Motion
{
    std::chrono::milliseconds duration;
    QEasingCurve easing;

    [[nodiscard]] static Motion of(MotionKind kind);
};

} // namespace tavrolo::kit
