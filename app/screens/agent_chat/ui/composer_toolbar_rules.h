#pragma once

#include "ui_kit/kit/overlay/surface_shadow.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::kit {
struct AppColorScheme;
}

// The composer's box and toolbar apart from painting: their colours at each point of the focus
// animations, what the toolbar holds and when the narrow toolbar folds away.
namespace tavrolo::agent_chat {

/// The look parameters a host gives its composer's box.
struct ComposerLook
{
    bool useBorderlessStyle = false;
    std::optional<QColor> inputContainerColor{};
    std::optional<QColor> inputBorderColor{};
};

struct ComposerBoxColors
{
    QColor baseFill;
    QColor focusedFill;
    QColor border;
    QColor focusedBorder;
    double radius = 12;
    /// Filled only: no border, no focus ring and no shadow.
    bool flat = false;
};

[[nodiscard]] ComposerBoxColors composerBoxColors(const ComposerLook &look,
                                                  const kit::AppColorScheme &scheme);

/// The box at focus-ring value t (0 unfocused, 1 focused) and breathing value b (0 to 1).
struct ComposerBoxFrame
{
    QColor fill;
    QColor border;
    double borderWidth = 1;
    std::optional<kit::ShadowLook> shadow{};

    bool operator==(const ComposerBoxFrame &) const = default;
};

[[nodiscard]] ComposerBoxFrame
composerBoxFrame(const ComposerBoxColors &colors, const QColor &accent, double t, double b);

/// The chips of the toolbar's group, in the order they stand.
enum class ComposerToolbarItem {
    attach,
    extra,
    integrations,
    sportTypes,
    autoApproval,
    attachment,
};

struct ComposerToolbarInputs
{
    bool hasAttachCallbacks = false;
    bool hasExtra = false;
    bool showIntegrationsChip = false;
    bool hasSportTypes = false;
    bool autoApproval = false;
    int attachments = 0;
};

/// One entry per chip; an attachment entry per pending attachment.
[[nodiscard]] std::vector<ComposerToolbarItem>
composerToolbarChips(const ComposerToolbarInputs &inputs);

/// The integrations the chip counts: the host's override when given, else the loaded ones.
[[nodiscard]] QStringList chipIntegrations(const std::optional<QStringList> &override,
                                           const QStringList &loaded);
[[nodiscard]] bool showIntegrationsChip(const QStringList &chipIntegrations, bool showWhenEmpty);

/// Narrow windows fold the toolbar away while the field is unfocused, the draft blank and no
/// attachment waits.
[[nodiscard]] bool isMobileComposerToolbarCollapsed(bool narrow,
                                                    bool focused,
                                                    const QString &draft,
                                                    bool hasAttachments);

enum class AttachChipAction {
    /// The picker popup under the chip.
    openPopup,
    /// The host's attachment dialog.
    callHost,
    nothing,
};

[[nodiscard]] AttachChipAction
attachChipAction(bool narrow, bool hasShowAttachmentDialog, bool hasAttachmentsSelected);

/// The folded toolbar at animation value v (0 folded, 1 shown), while running forward or back.
struct ToolbarRevealFrame
{
    double opacity = 1;
    /// Downwards, as a share of the toolbar's own height.
    double slide = 0;
    /// The share of its height the toolbar takes.
    double heightFactor = 1;

    bool operator==(const ToolbarRevealFrame &) const = default;
};

[[nodiscard]] ToolbarRevealFrame toolbarRevealFrame(double value, bool forward);

} // namespace tavrolo::agent_chat
