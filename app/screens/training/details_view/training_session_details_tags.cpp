/*
 * Builds the title row of the details page and runs its tag actions: chips for the current tags,
 * adding a typed tag, and a menu for assigning tags. The chips are not edited in place;
 * refreshTagChips throws the slot's content away and builds it again from m_tags. Adding and
 * assigning run as detached coroutines that get the services and the session's id and times by
 * value, and report through showTagNotice if the page still exists.
 */
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/session_tag_chips.h"
#include "screens/training/details_view/training_session_details.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QHBoxLayout>
#include <QLabel>

// The title row's tag chips and the tag menu.
namespace tavrolo::training_details_view {

// The slot starts as an empty widget with a margin-free layout. refreshTagChips() needs both, so
// m_tagSlot is set and its layout in place before that call. Stretch 1 gives the slot the width
// the title leaves over.
void TrainingSessionDetails::addTitleRow(QVBoxLayout *column,
                                         const training::TrainingSession &session)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *title = new QLabel(sessionTitle(session.type()), column->parentWidget());
    title->setObjectName(QStringLiteral("session_title"));
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 700;"));
    row->addWidget(title);
    auto *slot = new QWidget(column->parentWidget());
    (new QHBoxLayout(slot))->setContentsMargins(0, 0, 0, 0);
    m_tagSlot = slot;
    row->addWidget(slot, 1, Qt::AlignVCenter);
    column->addLayout(row);
    refreshTagChips();
}

void TrainingSessionDetails::refreshTagChips()
{
    if (!m_tagSlot) {
        return;
    }
    // Only the slot's direct child widgets go, and deleting them also takes them out of the
    // layout. The layout itself is not a QWidget, so it survives and receives the new chips below.
    // Without this step a refresh would add a second set beside the first.
    qDeleteAll(m_tagSlot->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    const TagWriteServices services = TagWriteServices::fromRegistry(m_registry);
    // With neither a tag service nor tags there is nothing to show, so the slot stays empty. Tags
    // already present are shown even without a service.
    if (!services.service && m_tags.empty()) {
        return;
    }
    QPointer<TrainingSessionDetails> self(this);
    // Stays an empty function when tags cannot be written, so the chips get no way to add one.
    std::function<void(QString)> onAdd;
    if (services.canWrite()) {
        onAdd = [self](QString name) {
            if (self) {
                self->addTypedTag(name);
            }
        };
    }
    m_tagSlot->layout()->addWidget(new SessionTagChips(
        m_tags,
        [services](QString tagId) {
            runtime::fireAndForget(removeSessionTag(services, std::move(tagId)),
                                   QStringLiteral("remove session tag"));
        },
        std::move(onAdd),
        m_tagSlot));
}

void TrainingSessionDetails::addTypedTag(const QString &name)
{
    const auto &session = controller().session();
    QPointer<TrainingSessionDetails> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine's frame, while captures would live in the lambda object, which is destroyed at the
    // end of this statement, possibly before the write has finished.
    runtime::fireAndForget(
        [](QPointer<TrainingSessionDetails> page,
           TagWriteServices services,
           TaggedSession tagged,
           QString typed) -> QCoro::Task<void> {
            const auto notice = co_await addTagToSession(services, tagged, typed);
            if (page) {
                page->showTagNotice(notice);
            }
        }(self,
                          TagWriteServices::fromRegistry(m_registry),
                          {session.id(), session.startTime(), session.endTime()},
                          name),
        QStringLiteral("add session tag"));
}

void TrainingSessionDetails::showTagNotice(const std::optional<TagNotice> &notice)
{
    if (!notice) {
        return;
    }
    if (notice->error) {
        kit::showTavroloErrorSnackbar(this, notice->text);
    } else {
        kit::showTavroloSuccessSnackbar(this, notice->text);
    }
}

void TrainingSessionDetails::showTagMenu(QWidget *anchor)
{
    const TagWriteServices services = TagWriteServices::fromRegistry(m_registry);
    // isVisible() is also false when a parent of the anchor is hidden, so no menu opens for a page
    // that is not shown.
    if (!anchor || !anchor->isVisible() || !services.service) {
        return;
    }
    const auto &session = controller().session();
    runtime::fireAndForget(
        [](QPointer<TrainingSessionDetails> page,
           QPointer<QWidget> button,
           TagWriteServices services,
           TaggedSession tagged) -> QCoro::Task<void> {
            std::vector<database::AbstractTag> all;
            try {
                all = co_await services.service->abstractTags();
            } catch (...) {
                // A failed read counts as an empty catalogue, so the menu can still offer the
                // dialog entry.
                all.clear();
            }
            // Page and button can both be gone after the read. The menu is placed against the
            // button, and building its entries needs the page.
            if (!page || !button) {
                co_return;
            }
            std::vector<kit::TavroloMenuItem> items;
            // The tag dialog's entry only while its owner registered it.
            if (page->m_registry.isRegistered<tags::AssignTagDialog>())
                items.push_back(
                    {.icon = kit::icons::tag,
                     .label = QStringLiteral("Tag session"),
                     .action = [page, tagged] {
                         // Looked up again at the click, because the page may have closed or the
                         // dialog been unregistered since the menu was built.
                         const auto dialog =
                             page ? page->m_registry.tryFind<tags::AssignTagDialog>() : nullptr;
                         if (!dialog) {
                             return;
                         }
                         runtime::fireAndForget(
                             [](QPointer<TrainingSessionDetails> page,
                                std::shared_ptr<tags::AssignTagDialog> dialog,
                                TaggedSession tagged) -> QCoro::Task<void> {
                                 const bool saved =
                                     co_await dialog->show(page, tagged.startTime, tagged.id);
                                 // A dialog that saved nothing ends without a notice.
                                 if (saved && page) {
                                     page->showTagNotice(
                                         TagNotice{false, QStringLiteral("Tags assigned")});
                                 }
                             }(page, dialog, tagged),
                             QStringLiteral("assign tags"));
                     }});
            // Each action holds its own copy of the tag, since the entries live only as long as
            // this loop.
            for (const TagMenuEntry &entry : tagMenuEntries(all)) {
                items.push_back({.icon = kit::icons::circle,
                                 .label = entry.label,
                                 .action =
                                     [page, services, tagged, tag = entry.tag] {
                                         runtime::fireAndForget(
                                             [](QPointer<TrainingSessionDetails> page,
                                                TagWriteServices services,
                                                TaggedSession tagged,
                                                database::AbstractTag tag) -> QCoro::Task<void> {
                                                 const TagNotice notice =
                                                     co_await assignCatalogueTag(
                                                         services, tagged, tag);
                                                 if (page) {
                                                     page->showTagNotice(notice);
                                                 }
                                             }(page, services, tagged, tag),
                                             QStringLiteral("assign session tag"));
                                     },
                                 .iconColor = entry.color});
            }
            // With neither the dialog nor a catalogue entry, no menu opens rather than an empty
            // one.
            if (items.empty()) {
                co_return;
            }
            // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
            auto shown = kit::showTavroloContextMenu(
                button,
                std::move(items),
                {.position = kit::leftAlignedTavroloMenuPosition(button, button->window()),
                 .mobilePresentation = kit::MobileMenuPresentation::Anchored});
            co_await std::move(shown);
        }(this, anchor, services, {session.id(), session.startTime(), session.endTime()}),
        QStringLiteral("tag menu"));
}

} // namespace tavrolo::training_details_view
