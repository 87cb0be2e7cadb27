/*
 * Shows the tag catalogue and the manager around it, and opens that manager as a dialog or a page
 * sheet. Lists reach TagList through the notifier's stream, and showTags redraws only on a real
 * difference; deletions go out through a use case and come back as a new list. TagListDialog swaps
 * between that list and the form by rebuilding its whole layout from its form flag and edited tag.
 * Callbacks that may fire late hold a QPointer, and a switch started by a child widget is queued,
 * because the rebuild discards that child.
 */
#include "screens/tags/ui/tag_list.h"

#include "features/tags/tags_notifier.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/tags/ui/add_tag_view.h"
#include "screens/tags/ui/assign_tag_dialog.h"
#include "screens/tags/ui/internal/tap_frame.h"
#include "screens/tags/ui/tag_color_container.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::tags_ui {

using l10n::L10n;
using tags::AbstractTagModel;

namespace {

// Compares position by position, so the same tags in another order count as a change and the list
// is redrawn.
bool sameFields(const std::vector<AbstractTagModel> &a, const std::vector<AbstractTagModel> &b)
{
    return std::ranges::equal(a, b, [](const AbstractTagModel &x, const AbstractTagModel &y) {
        return x.id == y.id && x.tagTypeCode == y.tagTypeCode && x.customName == y.customName
               && x.integration == y.integration && x.color == y.color;
    });
}

// The list holds models while tap callbacks and the edit form take the table row; the two have the
// same five fields, so nothing is lost between them.
database::AbstractTag rowOf(const AbstractTagModel &model)
{
    return database::AbstractTag{.id = model.id,
                                 .tagTypeCode = model.tagTypeCode,
                                 .customName = model.customName,
                                 .integration = model.integration,
                                 .color = model.color};
}

// Takes the id by value because nobody waits for this coroutine: the button that started it may be
// gone before the deletion ends.
QCoro::Task<void> deleteTag(QString id)
{
    // The use case logs a failure; the entry stays as the table did not change.
    const auto useCase =
        runtime::ServiceRegistry::instance().find<tags::DeleteAbstractTagUseCase>();
    // The result is dropped here on purpose of the flow: a successful deletion shows up as a new
    // list from the watch, not through this call.
    auto deleting = useCase->call({std::move(id)});
    co_await std::move(deleting);
}

QWidget *makeEntry(const AbstractTagModel &tag, const TagListOptions &options, QWidget *parent)
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    // The row is copied into the handler, so a tap does not depend on m_tags, which showTags
    // replaces. Without a callback the entry still draws and a tap does nothing.
    auto *entry = new internal::TapFrame(
        [tap = options.onTagTap, row = rowOf(tag)] {
            if (tap)
                tap(row);
        },
        8.0,
        parent);
    entry->setObjectName(QStringLiteral("tagListEntry-") + tag.id);
    entry->setBorder(theme.app.scheme.outlineVariant);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(12);
    row->addWidget(new TagColorContainer(tag.color, entry));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A tag without a custom name is titled by its type code, so the title and the "Tag type code"
    // value then show the same text.
    auto *name = kit::makeStyledLabel(
        tag.customName.value_or(tag.tagTypeCode), theme.app.text.titleSmall, entry, true);
    texts->addWidget(name);
    auto *values = new QHBoxLayout;
    values->setSpacing(16);
    values->addWidget(new display_blocks::LabeledData(L10n::pick(u"Source", u"Lähde"),
                                                      tag.integration,
                                                      display_blocks::DataOrientation::vertical,
                                                      entry));
    values->addWidget(
        new display_blocks::LabeledData(L10n::pick(u"Tag type code", u"Tunnistetyypin koodi"),
                                        tag.tagTypeCode,
                                        display_blocks::DataOrientation::vertical,
                                        entry));
    values->addStretch(1);
    texts->addLayout(values);
    row->addLayout(texts, 1);
    auto *remove = new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [id = tag.id] { runtime::fireAndForget(deleteTag(id), QStringLiteral("delete tag")); },
         .tooltip = L10n::pick(u"Delete", u"Poista"),
         .iconSize = 18.0},
        entry);
    remove->setObjectName(QStringLiteral("tagListDelete-") + tag.id);
    row->addWidget(remove);
    return entry;
}

} // namespace

// The notifier is optional. Without one no watch starts, and the spinner stays until someone calls
// showTags.
TagList::TagList(TagListOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_tagsNotifier(runtime::ServiceRegistry::instance().tryFind<tags::TagsNotifier>())
    , m_body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("tagList"));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(6);
    if (m_tagsNotifier) {
        connect(m_tagsNotifier.get(), &tags::TagsNotifier::changed, this, &TagList::onTagsChanged);
        // The stream callback can outlive the widget, so it goes through a QPointer instead of a
        // bare this.
        const QPointer<TagList> self(this);
        m_watch =
            m_tagsNotifier->abstractTagModelsStream([self](std::vector<AbstractTagModel> tags) {
                if (self)
                    self->showTags(std::move(tags));
            });
    }
    // Draws the first state, usually the spinner. It must run even when no list has come yet,
    // since showTags is the only other place that rebuilds.
    rebuild();
}

TagList::~TagList() = default;

void TagList::showTags(std::vector<AbstractTagModel> tags)
{
    // An unset m_tags differs from an empty list: a first list with no tags still passes this
    // check and replaces the spinner with the empty state.
    if (m_tags && sameFields(*m_tags, tags))
        return;
    m_tags = std::move(tags);
    rebuild();
}

void TagList::onTagsChanged()
{
    const std::optional<QString> &error = m_tagsNotifier->lastError();
    // Forgetting the error once it clears lets the same text be reported again. The sequence
    // "offline", "offline", none, "offline" gives two messages: the second is a repeat, the fourth
    // follows a reset.
    if (!error) {
        m_lastError.reset();
        return;
    }
    if (m_lastError == error)
        return;
    m_lastError = error;
    const QString message =
        kit::formatTavroloSnackbarMessage(QStringLiteral("Tag action failed"), *error);
    if (m_options.showError)
        m_options.showError(message);
    else
        kit::showTavroloErrorSnackbar(this, message);
}

// Draws exactly one of three states from m_tags: unset gives the spinner, empty gives the empty
// state, otherwise one entry per tag. The old items go first, or the new state would be added
// below them.
void TagList::rebuild()
{
    kit::discardLayoutItems(m_body);
    if (!m_tags) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, this);
        m_body->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    if (m_tags->empty()) {
        QWidget *action = nullptr;
        if (m_options.onCreateTag)
            action = new kit::TavroloButton(L10n::pick(u"Create tag", u"Luo tunniste"),
                                            {.onPressed = m_options.onCreateTag});
        auto *empty = kit::makeTavroloEmptyState(
            {.icon = kit::icons::tag,
             .title = L10n::pick(u"No tags yet", u"Ei tunnisteita"),
             .message = L10n::pick(u"Create a tag to organize your data.",
                                   u"Luo tunniste tietojesi järjestämiseen."),
             .action = action},
            this);
        empty->setObjectName(QStringLiteral("tagListEmpty"));
        m_body->addWidget(empty);
        return;
    }
    for (const AbstractTagModel &tag : *m_tags)
        m_body->addWidget(makeEntry(tag, m_options, this));
    // The stretch takes the spare height, so a short list stays packed at the top.
    m_body->addStretch(1);
}

TagListDialog::TagListDialog(bool isDialog, QWidget *parent)
    : QWidget(parent)
    , m_isDialog(isDialog)
    , m_body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("tagListDialog"));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    rebuild();
}

// An empty value opens the form for a new tag, a row opens it for editing that tag. Both fields
// are set before rebuild, which reads them.
void TagListDialog::showForm(std::optional<database::AbstractTag> edited)
{
    m_formShown = true;
    m_editedTag = std::move(edited);
    rebuild();
}

void TagListDialog::showList()
{
    m_formShown = false;
    m_editedTag.reset();
    rebuild();
}

// Lays out header, divider and then either the form or the list. The list does not exist while the
// form is shown; returning to it creates a new TagList with its own watch, which starts from the
// spinner until a list arrives.
void TagListDialog::rebuild()
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    // Rebuilt whole: the header's switch changes with the form flag.
    kit::discardLayoutItems(m_body);
    QVBoxLayout *column = m_body;
    const QPointer<TagListDialog> self(this);

    auto *headerRow = new QWidget(this);
    auto *header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    auto *assign = new kit::TavroloTextButton(
        L10n::pick(u"Assign tags", u"Määritä tunnisteita"),
        {.onPressed =
             [self] {
                 if (!self)
                     return;
                 // Passes the present moment and no session, so the chosen tags are attached to
                 // the date alone.
                 runtime::fireAndForget(
                     showAssignTagDialog(self, common::DateTime::now(), std::nullopt, {}),
                     QStringLiteral("assign date tags"));
             },
         .leading = kit::icons::tag},
        this);
    assign->setObjectName(QStringLiteral("tagListAssign"));
    header->addWidget(assign);
    header->addStretch(1);
    // Only the dialog needs this title; the page sheet gets its own from PageSheetOptions. The
    // second stretch keeps the title between the two buttons.
    if (m_isDialog) {
        auto *title = kit::makeStyledLabel(
            L10n::pick(u"Tags", u"Tunnisteet"), theme.app.text.titleLarge, this, true);
        title->setAlignment(Qt::AlignCenter);
        header->addWidget(title);
        header->addStretch(1);
    }
    auto *toggle = new kit::TavroloIconButton(
        m_formShown ? kit::icons::close : kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [self] {
                 if (!self)
                     return;
                 // Deferred: the press comes from a button this rebuild replaces.
                 QTimer::singleShot(0, self, [self] {
                     if (!self)
                         return;
                     // The flag is read when the queued call runs, not when the button is pressed,
                     // so the switch acts on the state at that time.
                     if (self->m_formShown)
                         self->showList();
                     else
                         self->showForm(std::nullopt);
                 });
             },
         .tooltip = m_formShown ? L10n::pick(u"Close", u"Sulje")
                                : L10n::pick(u"Create tag", u"Luo tunniste"),
         .iconSize = 18.0},
        this);
    toggle->setObjectName(QStringLiteral("tagListFormToggle"));
    header->addWidget(toggle);
    column->addWidget(headerRow);
    column->addWidget(internal::makeDivider(this));

    if (m_formShown) {
        auto *form = new AddTagView(
            [self] {
                // The callback comes from the form that showList discards, so the switch waits for
                // the event loop. The inner check covers a dialog closed in between.
                if (self)
                    QTimer::singleShot(0, self, [self] {
                        if (self)
                            self->showList();
                    });
            },
            m_editedTag,
            this);
        column->addWidget(form);
        column->addStretch(1);
        return;
    }
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No onCreateTag is given, so an empty catalogue shows no button here; the plus in the header
    // opens the form instead. The tapped row is copied into the queued call because the entry that
    // owns it goes away in the rebuild.
    auto *list = new TagList({.onTagTap = [self](const database::AbstractTag &tag) {
        if (self)
            QTimer::singleShot(0, self, [self, tag] {
                if (self)
                    self->showForm(tag);
            });
    }});
    area->setWidget(list);
    area->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the widget's background filling on; set earlier, it would
    // be overridden and the list would paint over the surface behind it.
    list->setAutoFillBackground(false);
    column->addWidget(area, 1);
}

// A null context ends the coroutine at once with nothing shown.
QCoro::Task<void> showTagListDialog(QWidget *context)
{
    if (!context)
        co_return;
    if (kit::TavroloDialog::useNativePresentation(context)) {
        // The builder may run after the context widget is gone, so it holds a QPointer and has a
        // fallback height.
        const QPointer<QWidget> at(context);
        const kit::SurfaceBuilder builder = [at] {
            auto *area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            auto *dialog = new TagListDialog(false);
            // The content takes at least 70 percent of the window height: a window of 1000 gives
            // 700, and the fallback of 600 gives 420.
            const int height = at ? at->window()->height() : 600;
            dialog->setMinimumHeight(static_cast<int>(height * 0.7));
            area->setWidget(dialog);
            area->viewport()->setAutoFillBackground(false);
            return static_cast<QWidget *>(area);
        };
        kit::PageSheetOptions options{.title = L10n::pick(u"Tags", u"Tunnisteet")};
        auto shown = kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
        co_await std::move(shown);
        co_return;
    }
    auto *dialog = new TagListDialog(true);
    dialog->setMinimumSize(560, 420);
    dialog->setMaximumSize(800, 600);
    kit::TavroloDialogOptions<bool> options{.maxWidth = 800.0};
    auto shown = kit::TavroloDialog::show<bool>(context, dialog, std::move(options));
    co_await std::move(shown);
}

} // namespace tavrolo::tags_ui
