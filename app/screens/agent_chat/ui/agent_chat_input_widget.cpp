/*
 * Builds the chat composer, a box with a text field above a toolbar of chips and buttons, and
 * keeps it in step with the draft, the focus, the window width and the options its host hands in.
 * Options flow through applyOptions, which restyles the widgets and then runs rebuildChips and
 * syncControls; edits flow through onModelTextChanged, which ends in requestSuggestions.
 * Suggestions and data info are loaded by coroutines that may finish after the composer is gone,
 * so they hold it weakly and come back through applySuggestions and applyDataInfo. Sending,
 * cancelling and attaching go out through the callbacks in m_options, read when the event happens,
 * so a set given later takes effect at once.
 */
#include "screens/agent_chat/ui/agent_chat_input_widget.h"

#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/attachment_converter.h"
#include "screens/agent_chat/ui/composer_box.h"
#include "screens/agent_chat/ui/composer_buttons.h"
#include "screens/agent_chat/ui/composer_data_info.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "screens/agent_chat/ui/composer_toolbar_chips.h"
#include "screens/agent_chat/ui/composer_toolbar_rules.h"
#include "screens/agent_chat/ui/data_info_chip.h"
#include "screens/agent_chat/ui/mention_attachments.h"
#include "screens/agent_chat/ui/mention_item_search.h"
#include "screens/agent_chat/ui/mention_suggestion_list.h"
#include "screens/agent_chat/ui/mobile_composer_toolbar_reveal.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

constexpr int fieldLeftPadding = 16;
constexpr int fieldRightPadding = 16;
// Added to fieldRightPadding while the in-field cancel button shows: 16 + 52 = 68 pixels at the
// right stay free of text.
constexpr int inFieldCancelRoom = 52;
constexpr int inFieldCancelInset = 14;

// A free function with a QPointer rather than a member: the composer may be destroyed during the
// wait, and a captured this would then dangle. The request number travels along so that
// applySuggestions can tell a late answer from the newest one.
QCoro::Task<void> awaitSuggestions(QPointer<AgentChatInputWidget> composer,
                                   quint64 request,
                                   QCoro::Task<std::vector<global_search::SearchResult>> load)
{
    std::vector<global_search::SearchResult> options = co_await std::move(load);
    if (composer)
        composer->applySuggestions(request, std::move(options));
}

// Weak for the same reason as awaitSuggestions: if the composer closes before the database
// answers, the result is dropped.
QCoro::Task<void> awaitDataInfo(QPointer<AgentChatInputWidget> composer,
                                QCoro::Task<ComposerDataInfo> load)
{
    ComposerDataInfo info = co_await std::move(load);
    if (composer)
        composer->applyDataInfo(std::move(info.integrations), std::move(info.sportTypes));
}

} // namespace

AgentChatInputWidget::AgentChatInputWidget(AgentChatInputOptions options,
                                           std::shared_ptr<AgentChatInputKey> key,
                                           QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_key(std::move(key))
{
    setObjectName(QStringLiteral("agent_chat_input"));
    // A key names one composer at a time: a second one made with the same key takes it over, and
    // of() then returns null for the first.
    if (m_key)
        m_key->m_current = this;

    auto *outer = new QVBoxLayout(this);
    const int inset = composerOuterInset(this);
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->setSpacing(0);
    m_box = new ComposerBox(this);
    outer->addWidget(m_box);

    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = new ComposerTextField(m_box);
    m_field->setObjectName(QStringLiteral("agent_chat_input_field"));
    // Lets eventFilter see keys before the field does, and learn when the field moves or changes
    // size.
    m_field->installEventFilter(this);
    connect(m_field, &ComposerTextField::sendRequested, this, &AgentChatInputWidget::send);
    connect(m_field,
            &ComposerTextField::modelTextChanged,
            this,
            &AgentChatInputWidget::onModelTextChanged);
    connect(
        m_field, &ComposerTextField::caretMoved, this, &AgentChatInputWidget::requestSuggestions);
    connect(m_field, &ComposerTextField::focusChanged, this, &AgentChatInputWidget::reportFocus);
    column->addWidget(m_field);

    // Over the field but not in it: the field is disabled while an answer streams.
    m_inFieldCancel = new ComposerCancelButton(m_box);
    m_inFieldCancel->setObjectName(QStringLiteral("agent_chat_cancel_in_field"));
    m_inFieldCancel->hide();
    connect(m_inFieldCancel, &QAbstractButton::clicked, this, [this] {
        if (m_options.onCancel)
            m_options.onCancel();
    });

    // Made without a parent; the reveal it is handed to below takes it in, and applyOptions later
    // reaches its layout through m_reveal->child().
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("agent_chat_toolbar"));
    auto *row = new QHBoxLayout(toolbar);
    row->setSpacing(0);
    m_chips = new kit::WrapRow(8, 4, toolbar);
    m_chips->setObjectName(QStringLiteral("agent_chat_toolbar_chips"));
    // Shown while empty too: it holds the row's free width, so the buttons stay on the right.
    row->addWidget(m_chips, 1);
    // The gap before the cancel button goes with it.
    m_cancelSlot = new QWidget(toolbar);
    auto *cancelRow = new QHBoxLayout(m_cancelSlot);
    cancelRow->setContentsMargins(8, 0, 0, 0);
    m_cancel = new ComposerCancelButton(m_cancelSlot);
    m_cancel->setObjectName(QStringLiteral("agent_chat_cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_options.onCancel)
            m_options.onCancel();
    });
    cancelRow->addWidget(m_cancel);
    row->addWidget(m_cancelSlot, 0, Qt::AlignBottom);
    row->addSpacing(8);
    m_sendSlot = new ComposerSendSlot(toolbar);
    connect(m_sendSlot->button(), &QAbstractButton::clicked, this, [this] {
        // The button can be pressed while it is not active, for instance without a draft; such a
        // press does nothing.
        if (m_sendSlot->button()->isActive())
            send();
    });
    row->addWidget(m_sendSlot, 0, Qt::AlignBottom);
    // Made in the state it starts in: a narrow composer shows no toolbar on its first frame.
    m_reveal = new MobileComposerToolbarReveal(
        isMobileComposerToolbarCollapsed(
            isNarrow(), false, QString(), !m_options.attachments.empty()),
        toolbar,
        m_box);
    column->addWidget(m_reveal);

    // The first function gives a mention the id its attachment will have. Chips and mentions are
    // matched by that id, so it must come from the same converter that builds the attachment
    // passed to the host.
    m_mentions = std::make_unique<MentionAttachments>(
        [](const global_search::SearchResult &item) {
            return AttachmentConverter::searchResultToAttachment(item).id();
        },
        MentionAttachments::Callbacks{
            .onAttachmentAdded =
                [this](const global_search::SearchResult &item) {
                    if (m_options.onAttachmentsAdded)
                        m_options.onAttachmentsAdded(
                            {AttachmentConverter::searchResultToAttachment(item)});
                },
            .onRemoveAttachment =
                [this](const QString &id) {
                    if (m_options.onRemoveAttachment)
                        m_options.onRemoveAttachment(id);
                },
        });
    // The field gets a pointer to data owned by m_mentions, so m_mentions is made once and must
    // not be replaced while the field is in use.
    m_field->setRegisteredMentions(&m_mentions->registered());
    MentionItemSearch search = m_options.mentionSearch;
    // A search given by the host wins. The registered one is looked up only when mentions are
    // turned on, so a composer without mentions does not ask for it.
    if (!search && m_options.mentionConfig)
        search = registeredMentionItemSearch(services());
    m_suggestions = std::make_unique<MentionSuggestionSource>(m_options.mentionConfig, search);

    // Auto approval is a setting, not an option, so a settings change has to rebuild the chips
    // itself. The signature test in rebuildChips keeps unrelated settings changes cheap.
    if (auto notifier = services().tryFind<settings::SettingsNotifier>())
        connect(
            notifier.get(), &settings::SettingsNotifier::changed, this, [this] { rebuildChips(); });
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { applyOptions(); });

    applyOptions();
    // Comes last: applyDataInfo rebuilds the chips and needs every widget above to exist, however
    // soon the load finishes. Without a registered database the loaded lists simply stay empty.
    if (auto database = services().tryFind<database::TavroloDatabase>()) {
        runtime::fireAndForget(
            awaitDataInfo(this,
                          loadComposerDataInfo(std::move(database),
                                               m_options.integrationsChipOverride.has_value())),
            QStringLiteral("AgentChatInputWidget data info"));
    }
}

AgentChatInputWidget::~AgentChatInputWidget()
{
    // The card is opened in the overlay host, not in the composer's own layout, so it is closed
    // here explicitly. The service is held weakly: it may already be gone, and the hook is then
    // gone with it.
    closeSuggestionCard();
    if (const auto service = m_service.lock())
        service->clearInputHook(this);
}

runtime::ServiceRegistry &AgentChatInputWidget::services() const
{
    return m_options.services ? *m_options.services : runtime::ServiceRegistry::instance();
}

void AgentChatInputWidget::setOptions(AgentChatInputOptions options)
{
    // These two are fixed when the composer is made: the suggestion source already holds its
    // search, and the settings connection was made on the registry found then. The host's new
    // values for them are ignored.
    options.services = m_options.services;
    options.mentionSearch = m_options.mentionSearch;
    m_options = std::move(options);
    applyOptions();
}

int AgentChatInputWidget::composerOuterInset(const QWidget *context)
{
    // Without a context there is no window to measure, and the wide inset of 8 is used.
    const QWidget *window = context ? context->window() : nullptr;
    return window && common::isMobileSize(window->width()) ? 12 : 8;
}

bool AgentChatInputWidget::isNarrow() const
{
    // Measured on the window, not on the composer: a composer in a small pane of a wide window
    // still gets the wide form. Before it is placed in a window it is its own window, which is why
    // showEvent applies the options again.
    return common::isMobileSize(window()->width());
}

AgentChatInputWidget *AgentChatInputWidget::of(const QObject *context)
{
    // Walks up from the context itself, so a composer passed in finds itself. The nearest composer
    // decides: if it has no key, or its key now names another, the result is null and the search
    // does not go on to an outer one.
    for (const QObject *object = context; object; object = object->parent()) {
        if (const auto *composer = qobject_cast<const AgentChatInputWidget *>(object)) {
            auto *found = const_cast<AgentChatInputWidget *>(composer);
            return found->m_key && found->m_key->current() == found ? found : nullptr;
        }
    }
    return nullptr;
}

void AgentChatInputWidget::injectTextIntoKey(const AgentChatInputKey &key, const QString &text)
{
    if (AgentChatInputWidget *composer = key.current())
        composer->injectText(text);
}

void AgentChatInputWidget::setDraftTextIntoKey(const AgentChatInputKey &key, const QString &text)
{
    if (AgentChatInputWidget *composer = key.current())
        composer->setDraftText(text);
}

void AgentChatInputWidget::setDraftText(const QString &text)
{
    m_field->setModelText(text, int(text.size()));
}

void AgentChatInputWidget::injectText(const QString &text)
{
    const QString current = draft();
    // Only a draft with no characters at all counts as empty. Draft "Hi" and text "there" give "Hi
    // there"; a draft of one blank keeps it and gets the joining blank too.
    setDraftText(current.isEmpty() ? text : current + QLatin1Char(' ') + text);
    m_field->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::attachToService(const std::shared_ptr<AgentChatService> &service)
{
    // The old service must let go first, or two services would write into one draft. Passing null
    // therefore just detaches.
    if (const auto previous = m_service.lock())
        previous->clearInputHook(this);
    m_service = service;
    if (!service)
        return;
    QPointer<AgentChatInputWidget> self(this);
    // The owner is the identity clearInputHook is called with later. The functions hold the
    // composer weakly, so a call that comes after its end does nothing.
    service->setInputHook(ComposerInputHook{
        .owner = this,
        .injectText =
            [self](const QString &text) {
                if (self)
                    self->injectText(text);
            },
        .setDraftText =
            [self](const QString &text) {
                if (self)
                    self->setDraftText(text);
            },
    });
}

QString AgentChatInputWidget::draft() const
{
    return m_field->modelText();
}

void AgentChatInputWidget::send()
{
    // Enter, the send button and outside callers all end here, so the conditions are tested again
    // whatever the button shows. "  hi  " is sent as "hi"; a draft of blanks is neither sent nor
    // cleared.
    const QString trimmed = draft().trimmed();
    if (trimmed.isEmpty() || !m_options.enabled || m_options.isLoading)
        return;
    if (m_options.onSendMessage)
        m_options.onSendMessage(trimmed);
    // Clearing ends every mention still standing, so the host hears of each before it sends.
    m_field->setModelText(QString(), 0);
    m_mentions->forgetTokens();
    if (isNarrow())
        m_field->clearFocus();
}

void AgentChatInputWidget::removeAttachmentAndToken(const QString &attachmentId)
{
    // If the id belongs to a mention in the draft, the result is the text without its token and
    // the caret to go with it. Otherwise the draft stays as it is and the field only redraws its
    // mention chips.
    if (const auto edit = m_mentions->removeAttachmentAndToken(draft(), attachmentId))
        m_field->setModelText(edit->text, edit->caret);
    else
        m_field->refreshChips();
}

MentionSuggestionCard *AgentChatInputWidget::suggestionCard() const
{
    return m_suggestionCard.data();
}

bool AgentChatInputWidget::isToolbarCollapsed() const
{
    return m_reveal->isCollapsed();
}

bool AgentChatInputWidget::autoApprovalOn() const
{
    const auto notifier = services().tryFind<settings::SettingsNotifier>();
    // Without a settings notifier this reads as off, and no auto approval state is claimed.
    return notifier && notifier->settings().allowAiToolCallsByDefault();
}

void AgentChatInputWidget::applyOptions()
{
    // Runs for new options, a theme change, the first show and a change of form factor, so it must
    // be repeatable: it sets values on existing widgets and creates none but the chips.
    const auto &tokens = kit::ThemeService::current();
    const bool narrow = isNarrow();
    const int inset = composerOuterInset(this);
    layout()->setContentsMargins(inset, inset, inset, inset);
    m_box->setLook({.useBorderlessStyle = m_options.useBorderlessStyle,
                    .inputContainerColor = m_options.inputContainerColor,
                    .inputBorderColor = m_options.inputBorderColor});
    QFont font = m_field->font();
    font.setPixelSize(narrow ? 15 : 12);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, tokens.app.scheme.onSurface);
    QColor hint = tokens.app.scheme.onSurface;
    hint.setAlphaF(0.5);
    palette.setColor(QPalette::PlaceholderText, hint);
    m_field->setPalette(palette);
    m_field->setPlaceholderText(m_options.hintText);
    // No input, and so no focus, while an answer is produced.
    m_field->setEnabled(m_options.enabled && !m_options.isLoading);

    // The cast holds because the constructor gives the toolbar a QHBoxLayout; another layout type
    // there would break this line.
    auto *row = static_cast<QHBoxLayout *>(m_reveal->child()->layout());
    row->setContentsMargins(
        16, m_options.useBorderlessStyle ? 2 : 0, narrow ? 12 : 8, narrow ? 12 : 8);
    if (narrow)
        m_chips->setSpacing(6, 6);
    else
        m_chips->setSpacing(8, 4);
    m_cancel->sync(narrow);
    m_inFieldCancel->sync(narrow);
    // Chips before controls: syncControls settles the toolbar's fold and the field's padding once
    // the row has its contents.
    rebuildChips();
    syncControls();
}

QString AgentChatInputWidget::chipSignature() const
{
    // Everything that changes what the chips show must be a part here, or rebuildChips will skip
    // the change. A wide composer with only the attachment dialog given, and integrations joined
    // as "A,B", yields "0|0|1|0|0|0|A,B|"; each attachment then adds its id and display name.
    QStringList parts;
    parts << QString::number(int(isNarrow())) << QString::number(int(autoApprovalOn()))
          << QString::number(int(bool(m_options.onShowAttachmentDialog)))
          << QString::number(int(bool(m_options.onAttachmentsSelected)))
          << QString::number(int(bool(m_options.toolbarExtra)))
          << QString::number(int(m_options.showIntegrationsChipWhenEmpty))
          << chipIntegrations(m_options.integrationsChipOverride, m_loadedIntegrations).join(u',')
          << m_loadedSportTypes.join(u',');
    for (const AgentAttachment &attachment : m_options.attachments)
        parts << attachment.id() << attachment.getDisplayName();
    return parts.join(u'|');
}

void AgentChatInputWidget::rebuildChips()
{
    // A host's toolbar element may differ between two sets of options: always built again.
    const QString signature = chipSignature();
    if (signature == m_chipSignature && !m_options.toolbarExtra)
        return;
    m_chipSignature = signature;
    const bool narrow = isNarrow();
    // The attach chip stays while its form does: the picker opened from it is anchored to it and
    // would close with it (the data info arriving late rebuilds the row).
    auto *keptAttach = qobject_cast<ComposerAttachChip *>(m_attachChip);
    // A chip is made for one form, narrow or wide, and cannot switch, so a change of form replaces
    // it.
    if (keptAttach && keptAttach->isNarrow() != narrow)
        keptAttach = nullptr;
    // Later, not now: the chip whose press led here may still be running its handler.
    for (QWidget *chip : m_chips->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (chip != keptAttach)
            kit::discardWidget(chip);
    }
    // Cleared because the new row may have no attach chip; openAttachmentPopup tests this pointer
    // and must not find a discarded one.
    m_attachChip = nullptr;
    const QStringList integrations =
        chipIntegrations(m_options.integrationsChipOverride, m_loadedIntegrations);
    const ComposerToolbarInputs inputs{
        .hasAttachCallbacks = m_options.onShowAttachmentDialog || m_options.onAttachmentsSelected,
        .hasExtra = bool(m_options.toolbarExtra),
        .showIntegrationsChip =
            showIntegrationsChip(integrations, m_options.showIntegrationsChipWhenEmpty),
        .hasSportTypes = !m_loadedSportTypes.isEmpty(),
        .autoApproval = autoApprovalOn(),
        .attachments = int(m_options.attachments.size()),
    };
    // Two separate counters: attachmentIndex walks the host's attachments, position counts the
    // chips really inserted. An extra element that comes back null takes no position and leaves no
    // gap.
    std::size_t attachmentIndex = 0;
    int position = 0;
    for (const ComposerToolbarItem item : composerToolbarChips(inputs)) {
        QWidget *chip = nullptr;
        switch (item) {
        case ComposerToolbarItem::attach:
            chip = keptAttach ? keptAttach
                              : new ComposerAttachChip(narrow, [this] { onAttachChipPressed(); });
            // Marks the chip as used again, so that the discard after the loop does not take it.
            keptAttach = nullptr;
            m_attachChip = chip;
            break;
        case ComposerToolbarItem::extra:
            chip = m_options.toolbarExtra();
            break;
        case ComposerToolbarItem::integrations:
            chip = new IntegrationsTooltipWidget(integrations,
                                                 m_options.showIntegrationsChipWhenEmpty,
                                                 m_options.onIntegrationsChipPressedWhenEmpty);
            break;
        case ComposerToolbarItem::sportTypes:
            chip = new SportTypesTooltipWidget(m_loadedSportTypes);
            break;
        case ComposerToolbarItem::autoApproval:
            chip = new ComposerAutoApprovalChip(narrow);
            break;
        case ComposerToolbarItem::attachment: {
            // Relies on composerToolbarChips returning no more attachment items than the count it
            // was given; one more would read past the end of the list.
            const AgentAttachment &attachment = m_options.attachments[attachmentIndex++];
            // The id is copied into the remove handler because the reference points into
            // m_options, which setOptions may replace while the chip still stands.
            const QString id = attachment.id();
            chip =
                new AgentAttachmentChip({.attachment = attachment,
                                         .onRemove = [this, id] { removeAttachmentAndToken(id); },
                                         .showTooltip = true});
            chip->setObjectName(QStringLiteral("agent_chat_attachment_chip"));
            break;
        }
        }
        if (!chip)
            continue;
        m_chips->insertWidget(position++, chip);
        // Added to a row that may already show: shown explicitly.
        chip->show();
    }
    // Kept but no longer offered.
    kit::discardWidget(keptAttach);
    m_chips->relayout();
}

void AgentChatInputWidget::syncControls()
{
    const bool narrow = isNarrow();
    const QString text = draft();
    const bool hasDraft = !text.trimmed().isEmpty();
    // Also fed with focus and draft, so this method has to run after every change of either, which
    // onModelTextChanged and reportFocus see to.
    const bool collapsed = isMobileComposerToolbarCollapsed(
        narrow, m_field->hasFocus(), text, !m_options.attachments.empty());
    m_reveal->setCollapsed(collapsed);
    const bool canCancel = m_options.isLoading && static_cast<bool>(m_options.onCancel);
    m_cancelSlot->setVisible(canCancel);
    // The host's overlay is built on the first sync that finds the option and then kept, even if
    // later options bring another builder. Its parent becomes the box, so it lies over the field
    // without being part of the layout.
    if (m_options.trailingOverlay && !m_trailingOverlay) {
        m_trailingOverlay = m_options.trailingOverlay();
        if (m_trailingOverlay) {
            m_trailingOverlay->setParent(m_box);
            m_trailingOverlay->show();
        }
    }
    // With the toolbar folded its cancel button is out of reach, so the one in the field stands in
    // for it, unless the host's overlay takes that place.
    const bool cancelInField = narrow && collapsed && canCancel && !m_trailingOverlay;
    m_inFieldCancel->setVisible(cancelInField);
    // A width from the host wins over the room for the cancel button, even when it is 0.
    const int trailing =
        m_options.trailingOverlayWidth.value_or(cancelInField ? inFieldCancelRoom : 0);
    const int vertical = narrow ? (collapsed ? 12 : 16) : 14;
    m_field->setPadding(fieldLeftPadding, vertical, fieldRightPadding + trailing);
    // Must follow the visibility changes above, since hidden widgets are not placed.
    placeInFieldCancel();
    m_sendSlot->sync(narrow, m_options.isLoading || hasDraft);
    // Active under the same three conditions that send() tests; keep the two in step, or the
    // button would look ready and do nothing.
    m_sendSlot->button()->sync(narrow,
                               m_options.enabled && !m_options.isLoading && hasDraft,
                               m_options.isLoading && m_options.showSendSpinner);
}

void AgentChatInputWidget::placeInFieldCancel()
{
    const QRect field = m_field->geometry();
    for (QWidget *overField : {static_cast<QWidget *>(m_inFieldCancel), m_trailingOverlay.data()}) {
        // Asks for visibility relative to the box, so the widgets are placed even while the window
        // itself is not yet shown.
        if (!overField || !overField->isVisibleTo(m_box))
            continue;
        const QSize size = overField->sizeHint().expandedTo(overField->size());
        // QRect::right() is the last pixel inside, hence the + 1. A field at x 0 and 400 wide has
        // right() 399; a button 30 wide goes to 399 + 1 - 14 - 30 = 356 and leaves 14 pixels free
        // after it. In height it is centred: 24 in a field of 60 starts 18 below the top.
        overField->setGeometry(field.right() + 1 - inFieldCancelInset - size.width(),
                               field.top() + (field.height() - size.height()) / 2,
                               size.width(),
                               size.height());
        overField->raise();
    }
}

void AgentChatInputWidget::onModelTextChanged()
{
    syncControls();
    m_mentions->syncWithText(draft());
    // An edit brings the list back after Escape. Moving the caret alone does not, as it goes
    // straight to requestSuggestions.
    m_suggestionsDismissed = false;
    requestSuggestions();
}

void AgentChatInputWidget::requestSuggestions()
{
    if (!m_options.mentionConfig)
        return;
    // A typed character moves the caret and changes the text: one load for both.
    const QString text = draft();
    const int caret = m_field->modelCaret();
    if (text == m_requestedText && caret == m_requestedCaret)
        return;
    // The caret starts at -1, a place no request has, so the very first one is never taken for a
    // repeat, even with an empty draft.
    m_requestedText = text;
    m_requestedCaret = caret;
    // Raising the number makes every load still running out of date: with requests 4 and 5 under
    // way, the answer to 4 is dropped whichever arrives first.
    const quint64 request = ++m_suggestionRequest;
    runtime::fireAndForget(awaitSuggestions(this, request, m_suggestions->load(text, caret)),
                           QStringLiteral("AgentChatInputWidget mentions"));
}

void AgentChatInputWidget::applySuggestions(quint64 request,
                                            std::vector<global_search::SearchResult> options)
{
    // An older, slower answer never replaces a newer list.
    if (request != m_suggestionRequest)
        return;
    // Stored even when the list may not be shown now, because reportFocus opens it from here when
    // the field regains focus.
    m_shownOptions = std::move(options);
    if (m_shownOptions.empty() || m_suggestionsDismissed || !m_field->hasFocus()) {
        closeSuggestionCard();
        return;
    }
    showSuggestionCard();
}

void AgentChatInputWidget::showSuggestionCard()
{
    // An open card is reused and only gets new rows, so typing does not close and reopen it.
    // Without an overlay host there is nowhere to show it, and nothing happens.
    if (!m_suggestionCard) {
        kit::OverlayHost *host = kit::OverlayHost::of(this);
        if (!host)
            return;
        auto *card = new MentionSuggestionCard;
        connect(card->rows(), &MentionSuggestionRows::chosen, this, [this](int index) {
            chooseSuggestion(index);
        });
        kit::SurfaceOptions options;
        options.anchor = m_field;
        options.passThrough = true;
        // Called by the host to place the card: as wide as the field up to the card's maximum, and
        // as high as its rows ask for.
        options.place = [card](const kit::PlacementInput &input) {
            const QRect anchor = input.anchor.value_or(QRect());
            const QSize size(std::min(MentionSuggestionCard::maxWidth, anchor.width()),
                             card->sizeHint().height());
            return kit::placeUnderAnchor(anchor, size, input.area);
        };
        m_suggestionCard = card;
        host->open(card, std::move(options));
        new kit::SurfaceShadow(card,
                               kit::raisedCardShadow(kit::ThemeService::current().brightness()
                                                     == kit::Brightness::Dark),
                               8);
    }
    m_suggestionCard->setSuggestions(m_shownOptions);
    // New rows can change the card's height, so the host must place it again.
    if (kit::OverlayHost *host = kit::OverlayHost::of(this))
        host->relayout();
}

void AgentChatInputWidget::closeSuggestionCard()
{
    if (!m_suggestionCard)
        return;
    // The member is cleared before finish, so a call that comes back here while the card closes
    // finds nothing left to do.
    QWidget *card = m_suggestionCard;
    m_suggestionCard = nullptr;
    kit::OverlayHost::finish(card);
}

void AgentChatInputWidget::chooseSuggestion(int index)
{
    if (index < 0 || index >= int(m_shownOptions.size()))
        return;
    // A copy: choosing can call the host through onAttachmentsAdded, and the item must not depend
    // on what happens to m_shownOptions meanwhile.
    const global_search::SearchResult chosen = m_shownOptions[std::size_t(index)];
    const std::optional<AgentMentionParseResult> parse = m_suggestions->activeMentionParse();
    if (!parse)
        return;
    const QString text = draft();
    MentionEdit edit;
    // A domain row only completes the token being typed, so that the user can go on to pick an
    // item in that domain. An item row goes through m_mentions, which registers it as a mention.
    if (isDomainSuggestion(chosen)) {
        QString keyword;
        for (const MentionDomainRow &row : mentionDomainRows()) {
            if (row.searchDomain == chosen.domain)
                keyword = row.keyword;
        }
        edit = completeMentionDomain(text, *parse, keyword);
    } else {
        edit = m_mentions->choose(text, *parse, chosen);
    }
    // The old parse, list and card go before the text is set, since a change of text starts a new
    // request whose state would otherwise be wiped here. The list must also be empty before the
    // focus returns, or reportFocus would open the card again.
    m_suggestions->reset();
    m_shownOptions.clear();
    closeSuggestionCard();
    m_field->setModelText(edit.text, edit.caret);
    m_field->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::onAttachChipPressed()
{
    const bool hasPopup = bool(m_options.openAttachmentPopup);
    switch (attachChipAction(isNarrow(),
                             bool(m_options.onShowAttachmentDialog),
                             bool(m_options.onAttachmentsSelected))) {
    case AttachChipAction::openPopup:
        if (hasPopup) {
            // Needs openAttachmentPopup to be set, which that method does not test itself.
            openAttachmentPopup();
            return;
        }
        if (m_options.onShowAttachmentDialog)
            m_options.onShowAttachmentDialog();
        return;
    case AttachChipAction::callHost:
        // Called without a test: attachChipAction was told whether this callback exists and must
        // choose callHost only when it does.
        m_options.onShowAttachmentDialog();
        return;
    case AttachChipAction::nothing:
        return;
    }
}

void AgentChatInputWidget::openAttachmentPopup()
{
    if (!m_attachChip)
        return;
    QPointer<AgentChatInputWidget> self(this);
    // Choosing in the popup only hands the items to the host, which lists them as pending.
    m_options.openAttachmentPopup(m_attachChip, [self](std::vector<AgentAttachment> picked) {
        // The callback is looked up when something is picked, not when the popup opens, so it is
        // the one from the host's latest options.
        if (self && self->m_options.onAttachmentsSelected)
            self->m_options.onAttachmentsSelected(picked);
    });
}

void AgentChatInputWidget::applyDataInfo(QStringList integrations, QStringList sportTypes)
{
    // Given an override, the stored integrations are not kept, but the sport types still are.
    if (!m_options.integrationsChipOverride)
        m_loadedIntegrations = std::move(integrations);
    m_loadedSportTypes = std::move(sportTypes);
    rebuildChips();
}

void AgentChatInputWidget::reportFocus(bool focused)
{
    // The box and the host hear of real changes only. The rest runs on every call, as the card and
    // the toolbar depend on more than the focus.
    if (focused != m_lastFocus) {
        m_lastFocus = focused;
        m_box->setFocused(focused);
        if (m_options.onFocusChanged)
            m_options.onFocusChanged(focused);
    }
    if (!focused)
        closeSuggestionCard();
    else if (!m_shownOptions.empty() && !m_suggestionsDismissed)
        showSuggestionCard();
    syncControls();
}

bool AgentChatInputWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The field's geometry also changes through layout, without syncControls running, and the
    // widgets lying over it have to follow.
    if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeInFieldCancel();
    // Keys are taken over only while the card is open; otherwise the field handles them as usual.
    if (watched != m_field || event->type() != QEvent::KeyPress || !m_suggestionCard)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    MentionSuggestionRows *rows = m_suggestionCard->rows();
    switch (key->key()) {
    case Qt::Key_Down:
        rows->moveHighlight(1);
        // Returning true keeps the key from the field, whose caret would otherwise move along with
        // the highlight.
        return true;
    case Qt::Key_Up:
        rows->moveHighlight(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter pressed in a way that would not send is left to the field, even with the list
        // open.
        if (!isComposerSendKey(key->key(), key->modifiers(), false))
            break;
        // When sending is blocked nothing is chosen, but the key is still consumed.
        if (m_options.enabled && !m_options.isLoading)
            chooseSuggestion(rows->highlighted());
        return true;
    case Qt::Key_Escape:
        // Remembered because an answer already on its way would otherwise open the card again.
        m_suggestionsDismissed = true;
        closeSuggestionCard();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void AgentChatInputWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    kit::followFormFactor(this, &AgentChatInputWidget::applyOptions);
    // Only now is the real window known, so the narrow or wide form chosen in the constructor may
    // have to change.
    applyOptions();
    if (m_options.autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        // Waits for the next turn of the event loop, after this show has been handled. With the
        // field as context, the call is dropped if the field is destroyed first. m_autofocusDone
        // keeps a later show from taking the focus again.
        QTimer::singleShot(
            0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}

} // namespace tavrolo::agent_chat
