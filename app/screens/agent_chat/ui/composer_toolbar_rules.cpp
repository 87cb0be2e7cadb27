/*
 * Works out how the composer's box looks and what its toolbar shows and does. The functions keep
 * no state: each result follows from the arguments alone. composerBoxColors settles a look and a
 * theme into fixed colours, and composerBoxFrame mixes these for one moment of the focus
 * animation. The others choose the toolbar's chips, the fold and its animation frame, and the
 * attach chip's action.
 */
#include "screens/agent_chat/ui/composer_toolbar_rules.h"

#include "screens/agent_chat/ui/internal/composer_colors.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QEasingCurve>

#include <cmath>
#include <numbers>

namespace tavrolo::agent_chat {

namespace {

// Mixes each channel, alpha included, along a straight line: 0.2 towards 0.6 at t = 0.5 gives 0.4.
QColor blendTowards(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()),
                            mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

} // namespace

ComposerBoxColors composerBoxColors(const ComposerLook &look, const kit::AppColorScheme &scheme)
{
    ComposerBoxColors colors;
    // A host's fill serves both states, so focus does not change it.
    if (look.inputContainerColor) {
        colors.baseFill = *look.inputContainerColor;
        colors.focusedFill = *look.inputContainerColor;
    } else if (scheme.brightness == kit::Brightness::Light) {
        colors.baseFill = Qt::white;
        colors.focusedFill = Qt::white;
    } else {
        // Container tones that the theme leaves invalid fall back to the plain surface.
        const QColor high =
            scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
        const QColor highest = scheme.surfaceContainerHighest.isValid()
                                   ? scheme.surfaceContainerHighest
                                   : scheme.surface;
        colors.baseFill = kit::withOpacity(high, 0.92);
        colors.focusedFill = kit::withOpacity(highest, 0.95);
    }
    colors.border =
        look.inputBorderColor ? *look.inputBorderColor : kit::withOpacity(scheme.outline, 0.28);
    colors.radius = look.useBorderlessStyle ? 18 : 12;
    // A host's border colour outweighs the borderless style: the box then keeps its border and
    // focus ring, though still with the radius of 18.
    colors.flat = look.useBorderlessStyle && !look.inputBorderColor;
    return colors;
}

ComposerBoxFrame
composerBoxFrame(const ComposerBoxColors &colors, const QColor &accent, double t, double b)
{
    // Returns before t and b are used and leaves the shadow empty, so a flat box looks the same
    // throughout the focus animation.
    if (colors.flat)
        return {.fill = colors.baseFill, .border = Qt::transparent, .borderWidth = 0};
    ComposerBoxFrame frame{.fill = blendTowards(colors.baseFill, colors.focusedFill, t),
                           .border = blendTowards(colors.border, kit::withOpacity(accent, 0.9), t),
                           .borderWidth = 1 + 0.5 * t};
    if (t > 0.001) {
        // b swings the opacity by 18% around 0.34 * t. At t = 1 it is 0.34 for b = 0, 0.4012 for
        // 0.25 and 0.2788 for 0.75; b = 1 gives 0.34 again, so a repeating run has no jump.
        const double opacity = 0.34 * t * (1 + 0.18 * std::sin(2 * std::numbers::pi * b));
        frame.shadow = kit::ShadowLook{.color = kit::withOpacity(accent, opacity),
                                       .blur = 16 + 6 * t,
                                       .spread = t,
                                       .offset = QPointF(0, 6)};
    }
    return frame;
}

std::vector<ComposerToolbarItem> composerToolbarChips(const ComposerToolbarInputs &inputs)
{
    std::vector<ComposerToolbarItem> items;
    const std::pair<bool, ComposerToolbarItem> fixed[] = {
        {inputs.hasAttachCallbacks, ComposerToolbarItem::attach},
        {inputs.hasExtra, ComposerToolbarItem::extra},
        {inputs.showIntegrationsChip, ComposerToolbarItem::integrations},
        {inputs.hasSportTypes, ComposerToolbarItem::sportTypes},
        {inputs.autoApproval, ComposerToolbarItem::autoApproval},
    };
    for (const auto &[present, item] : fixed) {
        if (present)
            items.push_back(item);
    }
    // Clamped because a negative count would convert to a huge unsigned length; with 0 nothing is
    // inserted.
    items.insert(items.end(), std::max(0, inputs.attachments), ComposerToolbarItem::attachment);
    return items;
}

QStringList chipIntegrations(const std::optional<QStringList> &override, const QStringList &loaded)
{
    // An override that is given but empty still replaces the loaded list, so the chip can end up
    // with nothing to count.
    return override ? *override : loaded;
}

bool showIntegrationsChip(const QStringList &chipIntegrations, bool showWhenEmpty)
{
    return !chipIntegrations.isEmpty() || showWhenEmpty;
}

bool isMobileComposerToolbarCollapsed(bool narrow,
                                      bool focused,
                                      const QString &draft,
                                      bool hasAttachments)
{
    return narrow && !focused && draft.trimmed().isEmpty() && !hasAttachments;
}

AttachChipAction
attachChipAction(bool narrow, bool hasShowAttachmentDialog, bool hasAttachmentsSelected)
{
    // Selected attachments play no part on narrow windows; only the host's dialog counts there.
    if (narrow)
        return hasShowAttachmentDialog ? AttachChipAction::callHost : AttachChipAction::nothing;
    return hasShowAttachmentDialog || hasAttachmentsSelected ? AttachChipAction::openPopup
                                                             : AttachChipAction::nothing;
}

ToolbarRevealFrame toolbarRevealFrame(double value, bool forward)
{
    const QEasingCurve curve(forward ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    // At value 0.5 the forward run eases to 0.875 with a slide of 0.015, the backward run to 0.125
    // with 0.105. The height factor stays linear, 0.5 in both.
    const double eased = curve.valueForProgress(std::clamp(value, 0.0, 1.0));
    return {.opacity = eased, .slide = 0.12 * (1 - eased), .heightFactor = value};
}

} // namespace tavrolo::agent_chat
