/*
 * Puts together the attachment picker in two forms, a popup and a bottom sheet, on top of one
 * AttachmentPickerController. User input goes to the controller, and its changed signal runs
 * sync(), which brings the search field, the selected chips, the list area and the attach button
 * in line with the controller's state. Chips and button are compared with what was last shown and
 * left alone when nothing differs. addSelected() hands the chosen attachments to the callback and
 * closes the overlay; the open() coroutines end when the overlay does and return no selection.
 */
#include "screens/agent_chat/ui/agent_attachment_picker.h"

#include "l10n/l10n.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/agent_attachment_list.h"
#include "screens/agent_chat/ui/attachment_row_texts.h"
#include "screens/agent_chat/ui/chat_list_icons.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

using L10n = l10n::L10n;

// The kinds the dropdown offers, in the order it is given them.
const std::vector<AgentAttachmentType> pickerKinds{
    AgentAttachmentType::trainingSession,
    AgentAttachmentType::sleepData,
    AgentAttachmentType::dailyActivity,
    AgentAttachmentType::widget,
    AgentAttachmentType::trainingSessionTemplate,
    AgentAttachmentType::plannedTrainingSession,
};

/// The sheet's bottom bar: its top edge a line in the outline colour at 20 %.
class AttachBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1),
                         kit::withOpacityScaled(currentTheme().app.scheme.outline, 0.2));
    }
};

// The glyph's box is 4 larger than the icon, so a 48 icon takes 52 by 52. The colour is passed as
// a function, because it is asked for again at each theme change. The glyph has no parent yet; the
// layout it is added to supplies one.
QWidget *pickerGlyph(kit::Icon icon, int size, ThemeColor color)
{
    auto *glyph = new kit::IconGlyph(icon, color(currentTheme()), size);
    glyph->setFixedSize(size + 4, size + 4);
    if (auto theme = kit::ThemeService::registered())
        QObject::connect(theme.get(), &kit::ThemeService::themeChanged, glyph, [glyph, color] {
            glyph->setColor(color(currentTheme()));
        });
    return glyph;
}

QLabel *pickerCentredLabel(const QString &text, const kit::TextStyle &style, double opacity)
{
    QLabel *label = makeSurfaceLabel(text, style, opacity);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

kit::PageSheetOptions attachSheetOptions()
{
    // The chat asks for the sheet below its narrow width, which may be wider than a phone.
    return {.title = L10n::pick(u"Attach data", u"Liitä dataa"), .headerAtEveryWidth = true};
}

} // namespace

// Lays out the fixed frame from top to bottom: header (popup only), controls, list area and
// footer. What depends on the controller's state is filled in by sync(), so m_controls, m_kind,
// m_listSlot and m_footer must all exist before the call at the end.
AgentAttachmentPicker::AgentAttachmentPicker(Form form,
                                             AttachmentPickerOptions options,
                                             QWidget *parent)
    : QWidget(parent)
    , m_form(form)
    , m_onSelected(std::move(options.onAttachmentsSelected))
    , m_controller(
          new AttachmentPickerController(std::move(options.loader), std::move(options.clock), this))
{
    const bool popup = form == Form::popup;
    auto *column = new QVBoxLayout(this);
    // The sheet's own frame has no side padding.
    column->setContentsMargins(popup ? 0 : 16, 0, popup ? 0 : 16, 0);
    column->setSpacing(0);

    if (popup) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(16, 10, 8, 10);
        auto *title = new PlainTextLine(
            QStringLiteral("Attach Data"),
            [](const kit::ThemeTokens &theme) { return theme.app.text.titleSmall.withWeight(600); },
            [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; },
            this);
        header->addWidget(title, 1);
        // Closing this way does not call m_onSelected, so nothing is attached.
        auto *close =
            new kit::TavroloIconButton(kit::icons::close,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed = [this] { kit::OverlayHost::finish(this); },
                                        .tooltip = QStringLiteral("Close"),
                                        .iconSize = 18},
                                       this);
        close->setObjectName(QStringLiteral("attachment-picker-close"));
        header->addWidget(close);
        column->addLayout(header);
        column->addWidget(new ListDivider(this));
    }

    // The order in this layout is a rule other methods rely on: the dropdown at index 0, the
    // search field inserted at index 1 by sync(), and the selected box appended last by
    // syncSelected().
    m_controls = new QVBoxLayout;
    m_controls->setContentsMargins(popup ? 16 : 0, popup ? 12 : 0, popup ? 16 : 0, 12);
    m_controls->setSpacing(popup ? 8 : 12);
    const QString kindText =
        popup ? QStringLiteral("Select Data Type") : L10n::pick(u"Data type", u"Datatyyppi");
    // In the popup the dropdown names the same surface group that
    // AgentAttachmentPopupContent::open() gives the popup itself, so the overlay host sees the two
    // as one group. The sheet passes an empty group.
    m_kind = new kit::TavroloDropdownButton<AgentAttachmentType>(
        {.onChanged = [this](const AgentAttachmentType &kind) { m_controller->chooseType(kind); },
         .items = pickerKinds,
         .itemLabel = &AttachmentPickerController::typeLabel,
         .look = {.placeholder = kindText,
                  .label = popup ? QString() : kindText,
                  .decoration =
                      kit::DropdownDecoration{.border = currentTheme().app.scheme.outline},
                  .surfaceGroup =
                      popup ? QString::fromLatin1(AgentAttachmentPopupContent::surfaceGroup)
                            : QString()}},
        this);
    m_kind->setObjectName(QStringLiteral("attachment-kind"));
    m_controls->addWidget(m_kind);
    column->addLayout(m_controls);

    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    auto *listArea = new QWidget(this);
    listArea->setLayout(m_listSlot);
    // A fixed height keeps the popup's list area the same size whether it shows a hint, an error
    // or rows. In the sheet the area has a stretch of 1 instead and takes the height left over.
    if (popup)
        listArea->setFixedHeight(AgentAttachmentPopupContent::listHeight);
    column->addWidget(listArea, popup ? 0 : 1);

    m_footer = new QVBoxLayout;
    m_footer->setContentsMargins(0, 0, 0, 0);
    m_footer->setSpacing(0);
    column->addLayout(m_footer);
    // The divider stays for the popup's lifetime; syncAttachButton() adds its bar after it and
    // removes only that bar.
    if (popup)
        m_footer->addWidget(new ListDivider(this));

    // Connected before the first sync(), which is called by hand because the controller need not
    // have signalled anything yet.
    connect(m_controller, &AttachmentPickerController::changed, this, &AgentAttachmentPicker::sync);
    sync();
}

void AgentAttachmentPicker::sync()
{
    const std::optional<AgentAttachmentType> &kind = m_controller->selectedType();
    m_kind->setValue(kind);
    // The field is replaced only when the kind changes. A sync() may well be the result of typing
    // in it, and a new field at that point would lose the typed text and the focus.
    if (kind != m_searchKind) {
        // Each kind has its own field: the placeholder names it and the search starts empty.
        m_searchKind = kind;
        if (m_search) {
            m_controls->removeWidget(m_search);
            discardLater(m_search);
            m_search = nullptr;
        }
        if (kind) {
            m_search = new kit::TavroloTextField(
                {.field = {.label = QStringLiteral("Search"),
                           .hint = AttachmentPickerController::searchPlaceholder(*kind),
                           .onChanged =
                               [this](const QString &text) { m_controller->setSearchText(text); }}},
                this);
            m_search->setObjectName(QStringLiteral("attachment-search"));
            // Index 1 puts the field right under the dropdown and above the selected box, if there
            // is one.
            m_controls->insertWidget(1, m_search);
        }
    }
    // The parts below each read the controller for themselves and keep their own record of what
    // they show.
    syncSelected();
    syncListArea();
    syncAttachButton();
}

void AgentAttachmentPicker::syncSelected()
{
    std::vector<QString> ids;
    for (const AgentAttachment &item : m_controller->selectedAttachments())
        ids.push_back(item.id());
    // Only ids and their order are compared. With nothing selected at the start both lists are
    // empty and there is no box, so the second test is false == false and nothing is built.
    // Deselecting A from A and B leaves a different list, and the box is made again with "Selected
    // (1)".
    if (ids == m_shownSelection && (m_selectedBox != nullptr) == !ids.empty())
        return;
    m_shownSelection = ids;
    // The close mark of a chip inside this box can be what led here, so the box is given to
    // discardLater() and not deleted while its chip is still handling the click.
    if (m_selectedBox) {
        m_controls->removeWidget(m_selectedBox);
        discardLater(m_selectedBox);
        m_selectedBox = nullptr;
    }
    if (ids.empty())
        return;
    const bool popup = m_form == Form::popup;
    m_selectedBox = popup ? new OutlinedBox(
                        [](const kit::ThemeTokens &theme) {
                            return kit::withOpacityScaled(theme.app.scheme.outline, 0.3);
                        },
                        this)
                          : new QWidget(this);
    m_selectedBox->setObjectName(QStringLiteral("attachment-selected"));
    auto *box = new QVBoxLayout(m_selectedBox);
    box->setContentsMargins(popup ? 10 : 0, popup ? 8 : 0, popup ? 10 : 0, popup ? 8 : 0);
    box->setSpacing(6);
    auto *heading = new PlainTextLine(
        QStringLiteral("Selected (") + QString::number(ids.size()) + u')',
        [](const kit::ThemeTokens &theme) { return theme.app.text.labelMedium.withWeight(600); },
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; },
        m_selectedBox);
    heading->setObjectName(QStringLiteral("attachment-selected-count"));
    box->addWidget(heading);
    auto *chips = new kit::WrapRow(8, 8, m_selectedBox);
    for (const AgentAttachment &item : m_controller->selectedAttachments()) {
        // Copied for the callback, since item is a loop variable that is gone when the close mark
        // is pressed.
        const QString id = item.id();
        // Made inside the row so that it reads the width of the window it is shown in.
        chips->addWidget(new AgentAttachmentChip(
            {.attachment = item,
             .onRemove = [this, id] { m_controller->setSelected(id, false); },
             .showTooltip = false,
             .label = selectedAttachmentLabel(item)},
            chips));
    }
    box->addWidget(chips);
    m_controls->addWidget(m_selectedBox);
}

void AgentAttachmentPicker::replaceListArea(QWidget *content)
{
    // The cast gives null for the hint and error states. A null m_list therefore tells
    // syncListArea() that it has to make a new list.
    replacePart(m_listSlot, m_listContent, content);
    m_list = qobject_cast<AgentAttachmentList *>(content);
}

void AgentAttachmentPicker::syncListArea()
{
    const AttachmentPickerController &c = *m_controller;
    // The missing kind is handled first because selectedType() is dereferenced further down. An
    // error comes next and hides items that may already be loaded; the list is shown only when
    // neither applies.
    if (!c.selectedType()) {
        // The hint is recognised by its object name, so this name has to match the one set in
        // makeNoKindState(). A mismatch would rebuild the hint at each sync.
        if (!m_listContent || m_listContent->objectName() != QStringLiteral("attachment-no-kind"))
            replaceListArea(makeNoKindState());
        return;
    }
    if (c.errorMessage()) {
        // Made anew at each sync, so a changed message is shown. It also displaces the list, which
        // is then built from scratch once the error is gone.
        replaceListArea(makeErrorState(*c.errorMessage()));
        return;
    }
    // The options are put together in full at each sync, and the list itself decides whether its
    // rows can stay. Load More needs a kind with further pages and an empty search text. With no
    // items the list rebuilds each time, so makeEmptyState() can choose its text by the current
    // search.
    AgentAttachmentListOptions list{
        .items = c.filteredItems(),
        .selectedIds = c.selectedIds(),
        .onSelectionChanged = [this](const QString &id,
                                     bool selected) { m_controller->setSelected(id, selected); },
        .getDisplayTitle = &attachmentRowTitle,
        .buildSecondaryWidgets =
            [this](const AgentAttachment &item) { return detailWidgets(item); },
        .buildTagWidgets = [this](const AgentAttachment &item) { return tagWidgets(item); },
        .isLoading = c.isLoading(),
        .hasMore = c.canLoadMore(),
        .enablePaging = AttachmentPickerController::hasFurtherPages(*c.selectedType())
                        && c.searchText().isEmpty(),
        .onLoadMore = [this] { m_controller->loadMore(); },
        .emptyState = [this] { return makeEmptyState(); },
    };
    // The same list is reused so that a tick or a further page does not lose the scroll position.
    if (m_list) {
        m_list->setOptions(std::move(list));
        return;
    }
    replaceListArea(new AgentAttachmentList(std::move(list)));
}

void AgentAttachmentPicker::syncAttachButton()
{
    const int count = static_cast<int>(m_controller->selectedAttachments().size());
    // The count shown at the start must differ from 0. Otherwise the first sync would return here
    // and the popup would open without its disabled button.
    if (count == m_shownAttachCount)
        return;
    m_shownAttachCount = count;
    if (m_footerBar) {
        m_footer->removeWidget(m_footerBar);
        discardLater(m_footerBar);
        m_footerBar = nullptr;
        m_attach = nullptr;
    }
    const bool popup = m_form == Form::popup;
    // With nothing selected the sheet has no bar at all, while the popup keeps a disabled
    // "Attach".
    if (!popup && count == 0)
        return;
    // Three selected items give "Attach (3)" in the popup, and the same or "Liitä (3)" in the
    // sheet, depending on the language. The label without a number is reached by the popup only,
    // since the sheet has returned above.
    const QString label = count == 0 ? QStringLiteral("Attach")
                          : popup
                              ? QStringLiteral("Attach (") + QString::number(count) + u')'
                              : L10n::pick(u"Attach (", u"Liitä (") + QString::number(count) + u')';
    m_footerBar = popup ? new QWidget(this) : new AttachBar(this);
    auto *bar = new QHBoxLayout(m_footerBar);
    bar->setContentsMargins(popup ? 16 : 0, popup ? 10 : 12, popup ? 16 : 0, popup ? 10 : 12);
    auto *button = new kit::TavroloButton(
        label,
        {.onPressed =
             count > 0 ? std::function<void()>([this] { addSelected(); }) : std::function<void()>(),
         .enabled = count > 0,
         .shrinkWrap = popup},
        m_footerBar);
    button->setObjectName(QStringLiteral("attachment-attach"));
    m_attach = button;
    // The stretch pushes the popup's button to the far end at its own width. In the sheet the
    // button's stretch of 1 makes it fill the bar.
    if (popup)
        bar->addStretch(1);
    bar->addWidget(button, popup ? 0 : 1);
    m_footer->addWidget(m_footerBar);
}

void AgentAttachmentPicker::addSelected()
{
    // A copy, because the selection in the controller can change while the callback runs and is
    // cleared item by item below.
    std::vector<AgentAttachment> chosen = m_controller->selectedAttachments();
    if (chosen.empty())
        return;
    // The callback is the caller's code and may destroy the picker. The guard is tested before any
    // member is used again.
    const QPointer<AgentAttachmentPicker> self(this);
    if (m_onSelected)
        m_onSelected(chosen);
    if (!self)
        return;
    // The popup drops its selection once it is handed over; the sheet closes with its selection as
    // it is. The deselection has to come before finish(), after which the picker may be gone.
    if (m_form == Form::popup) {
        for (const AgentAttachment &item : chosen)
            m_controller->setSelected(item.id(), false);
    }
    kit::OverlayHost::finish(this);
}

// The popup shows a faint drawing and one line; the sheet shows a pointer icon and a second line
// that refers to the dropdown. The stretches above and below centre either one. The widget is
// returned without a parent and gets one when replaceListArea() puts it in place.
QWidget *AgentAttachmentPicker::makeNoKindState() const
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("attachment-no-kind"));
    auto *column = new QVBoxLayout(state);
    column->addStretch(1);
    const kit::ThemeTokens &theme = currentTheme();
    if (m_form == Form::popup) {
        auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike, state);
        bike->setOpacity(0.3);
        bike->setFixedSize(64, 64);
        column->addWidget(bike, 0, Qt::AlignHCenter);
        column->addWidget(pickerCentredLabel(
            QStringLiteral("Select a data type"), theme.app.text.bodyMedium, 0.5));
    } else {
        column->addWidget(
            pickerGlyph(chat_icons::pointer,
                        48,
                        [](const kit::ThemeTokens &t) { return t.app.scheme.outline; }),
            0,
            Qt::AlignHCenter);
        column->addWidget(pickerCentredLabel(
            QStringLiteral("Select a data type"), theme.app.text.bodyMedium, 0.8));
        column->addWidget(
            pickerCentredLabel(QStringLiteral("Choose a data type from the dropdown above"),
                               theme.app.text.bodySmall,
                               0.55));
    }
    column->addStretch(1);
    return state;
}

QWidget *AgentAttachmentPicker::makeErrorState(const QString &message)
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("attachment-error"));
    auto *column = new QVBoxLayout(state);
    column->addStretch(1);
    const bool popup = m_form == Form::popup;
    column->addWidget(pickerGlyph(chat_icons::alert,
                                  popup ? 40 : 48,
                                  [](const kit::ThemeTokens &t) { return t.app.scheme.error; }),
                      0,
                      Qt::AlignHCenter);
    column->addWidget(pickerCentredLabel(message, currentTheme().app.text.bodyMedium, 0.8));
    // The button only asks the controller to try again. This state stays until a later sync()
    // finds no error message or no kind.
    auto *retry = new kit::TavroloButton(popup ? QStringLiteral("Retry")
                                               : L10n::pick(u"Retry", u"Yritä uudelleen"),
                                         {.onPressed = [this] { m_controller->retry(); }},
                                         state);
    retry->setObjectName(QStringLiteral("attachment-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return state;
}

QWidget *AgentAttachmentPicker::makeEmptyState() const
{
    // An empty result means something different with a search text: there the items may exist but
    // do not match.
    const QString text = m_controller->searchText().isEmpty() ? QStringLiteral("No data available")
                                                              : QStringLiteral("No items found");
    return makeListEmptyState(chat_icons::emptyList, m_form == Form::popup ? 40 : 48, text);
}

// Makes new widgets without a parent at each call, one for each text. They belong to the row that
// asks for them, which puts them in its detail line, so they must not be kept or shared between
// rows.
std::vector<QWidget *> AgentAttachmentPicker::detailWidgets(const AgentAttachment &item) const
{
    // The sheet's detail texts are 12 points; the popup keeps the small body size.
    const bool sheet = m_form == Form::sheet;
    std::vector<QWidget *> widgets;
    for (const QString &text : attachmentRowDetails(item)) {
        auto *line = new PlainTextLine(
            text,
            [sheet](const kit::ThemeTokens &theme) {
                return sheet ? theme.app.text.bodySmall.withSize(12)
                             : theme.app.text.bodySmall.withSize(11);
            },
            [](const kit::ThemeTokens &theme) {
                return attachmentDetailGrey(theme.brightness() == kit::Brightness::Dark);
            });
        line->setObjectName(QStringLiteral("attachment-row-detail"));
        widgets.push_back(line);
    }
    return widgets;
}

std::optional<std::vector<QWidget *>>
AgentAttachmentPicker::tagWidgets(const AgentAttachment &item) const
{
    const auto tags = attachmentRowTags(item);
    // No tags at all is passed on as no value, while an empty list goes through as an empty
    // vector; the row treats both the same.
    if (!tags)
        return std::nullopt;
    std::vector<QWidget *> chips;
    for (const AttachmentTagChipText &tag : *tags) {
        auto *chip = new kit::TagChipSquared(tag.color, tag.label, 1.0);
        // The sheet wraps each chip with 4 above and below, which makes its rows taller; the popup
        // uses the bare chip.
        if (m_form == Form::sheet) {
            auto *padded = new QWidget;
            auto *layout = new QVBoxLayout(padded);
            layout->setContentsMargins(0, 4, 0, 4);
            layout->addWidget(chip);
            chips.push_back(padded);
        } else {
            chips.push_back(chip);
        }
    }
    return chips;
}

AgentAttachmentPopupContent::AgentAttachmentPopupContent(AttachmentPickerOptions options,
                                                         QWidget *parent)
    : AgentAttachmentPicker(Form::popup, std::move(options), parent)
{
    setObjectName(QStringLiteral("attachment-picker-popup"));
    // open() uses the same two limits when it places the card, so content and card agree on their
    // size.
    setFixedWidth(popupWidth);
    setMaximumHeight(maxHeight);
}

// Shows the popup beside the chip and finishes when the overlay closes. The outcome is not looked
// at: chosen attachments arrive through the callback in options, before the overlay is finished.
QCoro::Task<void> AgentAttachmentPopupContent::open(QWidget *attachChip,
                                                    AttachmentPickerOptions options)
{
    auto *host = kit::OverlayHost::of(attachChip);
    auto *card = new kit::SurfaceCard({.fill = currentTheme().app.scheme.surfaceContainerHigh,
                                       .border = currentTheme().app.scheme.outlineVariant,
                                       .radius = 12});
    card->setObjectName(QStringLiteral("attachment-picker-card"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AgentAttachmentPopupContent(std::move(options), card));
    // The placement function can run again while the popup is open, by when the chip may have been
    // destroyed. It then answers with an empty rectangle.
    const QPointer<QWidget> anchor(attachChip);
    auto outcome = host->open(
        card,
        kit::SurfaceOptions{
            .group = QString::fromLatin1(surfaceGroup),
            .place =
                [anchor, host](const kit::PlacementInput &input) {
                    if (!anchor)
                        return QRect();
                    // Turns the chip's position in the window into the host's coordinates: a chip
                    // at (300, 700) under a host at (0, 40) becomes (300, 660). As pos() is
                    // relative to the parent, this counts on the host lying directly in the
                    // window.
                    const QRect chip(anchor->mapTo(anchor->window(), QPoint(0, 0)) - host->pos(),
                                     anchor->size());
                    // The width is fixed. The height follows the content's hint until that reaches
                    // maxHeight.
                    const QSize size(popupWidth, std::min(maxHeight, input.surfaceHint.height()));
                    return kit::placeUnderAnchor(chip, size, input.area, 4);
                },
            .anchor = attachChip});
    co_await kit::awaitOutcome(std::move(outcome));
}

AgentAttachmentBottomSheet::AgentAttachmentBottomSheet(AttachmentPickerOptions options,
                                                       QWidget *parent)
    : AgentAttachmentPicker(Form::sheet, std::move(options), parent)
{
    setObjectName(QStringLiteral("attachment-picker-sheet"));
}

// Shows the sheet and finishes when it closes. The bool result is dropped, since attachments are
// delivered through the callback in options.
QCoro::Task<void> AgentAttachmentBottomSheet::open(QWidget *context,
                                                   AttachmentPickerOptions options)
{
    // The builder shares the options and copies them into each sheet it makes. It therefore stays
    // copyable and may be called more than once, which would fail if the first call moved the
    // options out.
    auto shared = std::make_shared<AttachmentPickerOptions>(std::move(options));
    const kit::SurfaceBuilder builder = [shared] {
        return kit::tavroloTabletWidthConstraint(new AgentAttachmentBottomSheet(*shared), 500);
    };
    co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, attachSheetOptions());
}

} // namespace tavrolo::agent_chat
