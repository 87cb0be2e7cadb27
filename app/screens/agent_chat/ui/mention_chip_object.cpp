/*
 * Draws a mention as an inline chip inside a text document. mentionChipFormat packs the token, its
 * label and its icon into a character format; Qt's text layout then asks MentionChipObject for the
 * size and has it draw the chip from those same properties. Colours and font are read from the
 * current theme at drawing time, so they are not stored in the text.
 */
#include "screens/agent_chat/ui/mention_chip_object.h"

#include "screens/agent_chat/ui/agent_mention.h"
#include "screens/agent_chat/ui/internal/composer_colors.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::agent_chat {

namespace {

constexpr double chipSidePadding = 4;
constexpr double chipIconSize = 11;
constexpr double chipIconGap = 3;

QFont chipLabelFont()
{
    QFont font = kit::ThemeService::current().app.text.labelMedium.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// Capped so that one long label cannot stretch the line; drawObject shortens what doesn't fit with
// an ellipsis.
double labelWidth(const QString &label)
{
    return std::min<double>(QFontMetricsF(chipLabelFont()).horizontalAdvance(label),
                            MentionChipObject::maxLabelWidth);
}

} // namespace

kit::Icon mentionChipIconFor(AgentAttachmentType type)
{
    switch (type) {
    case AgentAttachmentType::trainingSession:
        return kit::Icon{0xE1D2};
    case AgentAttachmentType::sleepData:
        return kit::icons::moon;
    case AgentAttachmentType::dailyActivity:
        return kit::Icon{0xE038};
    case AgentAttachmentType::widget:
        return kit::Icon{0xE0B9};
    case AgentAttachmentType::trainingSessionTemplate:
        return kit::Icon{0xE0D8};
    case AgentAttachmentType::plannedTrainingSession:
        return kit::Icon{0xE0A9};
    }
    // Reached for a type that has no case above; a new attachment type shows the paperclip until
    // it gets its own icon.
    return kit::icons::paperclip;
}

QTextCharFormat mentionChipFormat(const MentionToken &token)
{
    QTextCharFormat format;
    format.setObjectType(mentionChipObjectType);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    format.setProperty(mentionChipToken, token.text);
    format.setProperty(mentionChipLabel, token.label());
    // The icon is stored as a plain integer because format properties hold variants; drawObject
    // turns it back into an icon.
    format.setProperty(
        mentionChipIcon,
        int(mentionChipIconFor(attachmentTypeForMentionDomain(token.domain)).codePoint));
    return format;
}

// Qt's layout looks up the text interface by its identifier through qobject_cast, which ends up
// here. Without this answer the object could not be registered as a handler and the chips would
// not be drawn. The cast matters because the interface is a separate base with its own address.
void *MentionChipObject::qt_metacast(const char *name)
{
    if (name && qstrcmp(name, qobject_interface_iid<QTextObjectInterface *>()) == 0)
        return static_cast<QTextObjectInterface *>(this);
    return QObject::qt_metacast(name);
}

// Adds up the same paddings, icon and gap that drawObject uses, so the two must change together. A
// label 50.2 wide gives 8 + 11 + 3 + 50.2 = 72.2, rounded up to 73, plus 2 for the insets of the
// box: 75.
QSizeF MentionChipObject::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QString label = format.property(mentionChipLabel).toString();
    return {std::ceil(2 * chipSidePadding + chipIconSize + chipIconGap + labelWidth(label)) + 2,
            double(chipHeight)};
}

void MentionChipObject::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    // The painter belongs to the document's layout and goes on to draw other text, so its pen,
    // font and hints are restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(1.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter->fillPath(path, kit::withOpacity(scheme.primary, 0.15));
    painter->setPen(QPen(kit::withOpacity(scheme.outline, 0.4), 1));
    painter->drawPath(path);
    const QRectF iconBox(box.left() + chipSidePadding,
                         box.center().y() - chipIconSize / 2,
                         chipIconSize,
                         chipIconSize);
    kit::paintIcon(*painter,
                   kit::Icon{char16_t(format.property(mentionChipIcon).toInt())},
                   iconBox,
                   chipIconSize,
                   kit::withOpacity(scheme.onSurface, 0.9));
    const QFont font = chipLabelFont();
    const QString label = format.property(mentionChipLabel).toString();
    const double left = iconBox.right() + chipIconGap;
    // In a chip 75 wide starting at 0, the box runs from 1.5 to 74.5 and the label starts at 19.5,
    // which leaves 51 for a label of 50.2. A rectangle too narrow for the icon gives 0, not a
    // negative width.
    const double width = std::max(0.0, box.right() - chipSidePadding - left);
    painter->setFont(font);
    painter->setPen(scheme.onSurface);
    // The extra 1 in both places keeps rounding from shortening a label that just fits.
    painter->drawText(QRectF(left, box.top(), width + 1, box.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(label, Qt::ElideRight, width + 1));
    painter->restore();
}

} // namespace tavrolo::agent_chat
