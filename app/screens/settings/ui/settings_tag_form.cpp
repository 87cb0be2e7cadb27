/*
 * Shows the form that creates or edits a tag and writes the result through the tags notifier. The
 * name lives in the text field and the colour in m_color, which the picker keeps up to date;
 * save() reads both once, before it waits for anything. A new tag gets its id from a look at the
 * stored tags, while an edited one is addressed by the id it already has. The form may be
 * destroyed during the write, so save() checks for that before it touches a member again.
 */
#include "screens/settings/ui/settings_tag_form.h"

#include "core/widget_spec/color_parsing.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tags_notifier.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/tags/ui/tag_writes.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::settings_ui {

namespace {
// The integration given to new tags, and the value that decides whether the form shows the note
// about foreign tags.
constexpr auto ownIntegration = "tavrolo";
constexpr std::uint32_t standardBlue = 0xFF2196F3U;
} // namespace

QString settingsTagColorText(std::uint32_t argb)
{
    // For example 0xFF2196F3 becomes "0xff2196f3", while 0x00123456 becomes the shorter
    // "0x123456", because the zero alpha digits are not written.
    return QStringLiteral("0x") + QString::number(argb, 16);
}

std::uint32_t settingsTagColor(const std::optional<QString> &text)
{
    // A missing text and a text that does not parse both end at the same default.
    const auto parsed = text ? widget_spec::parseColor(*text) : std::nullopt;
    return parsed ? parsed->argb : standardBlue;
}

database::AbstractTag settingsFormTag(const QString &name,
                                      std::uint32_t color,
                                      const std::optional<database::AbstractTag> &edited)
{
    // The id is only a first proposal: save() replaces it for a new tag, and passes the old id
    // separately for an edited one.
    return database::AbstractTag{.id = QStringLiteral("custom_") + name,
                                 .tagTypeCode = name,
                                 .customName = name,
                                 .integration = edited ? edited->integration
                                                       : QString::fromLatin1(ownIntegration),
                                 .color = settingsTagColorText(color)};
}

QString settingsNewTagId(const QString &name, const std::vector<database::AbstractTag> &stored)
{
    const QString base = QStringLiteral("custom_") + name;
    // The callback answers whether a candidate id is taken. Say "Run" was renamed to "Jog" and
    // still holds "custom_Run": a new "Run" finds that id under another name, so it is taken. If
    // the holder is still called "Run", the id counts as free and is reused.
    return tags_ui::newTagId(name, [&stored, &base, &name](const QString &candidate) {
        return std::ranges::any_of(stored, [&](const database::AbstractTag &tag) {
            if (tag.id != candidate)
                return false;
            // Only the base id may be shared with a tag of the same name; any other candidate is
            // taken as soon as a stored tag holds it.
            return candidate != base || tags::abstractTagName(tag) != name;
        });
    });
}

// The colour is read from m_options and not from the parameter, which has been moved from by then.
// This relies on m_options being declared before m_color.
AddOrUpdateTagView::AddOrUpdateTagView(AddOrUpdateTagViewOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_color(settingsTagColor(m_options.tag ? std::optional(m_options.tag->color) : std::nullopt))
{
    setObjectName(QStringLiteral("addOrUpdateTagView"));
    const kit::AppTextTheme &text = kit::ThemeService::current().app.text;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_options.showTitle) {
        auto *title = kit::makeStyledLabel(isEditing() ? QStringLiteral("Edit Tag")
                                                       : QStringLiteral("Add Tag"),
                                           text.titleMedium,
                                           this,
                                           true);
        title->setObjectName(QStringLiteral("settingsTagFormTitle"));
        column->addWidget(title);
    }
    m_name = new kit::TavroloTextField(
        {.field = {.text =
                       m_options.tag ? m_options.tag->customName.value_or(QString()) : QString(),
                   .label = QStringLiteral("Tag Name"),
                   .hint = QStringLiteral("Enter a unique name for the tag"),
                   .autofocus = true}},
        this);
    m_name->setObjectName(QStringLiteral("settingsTagName"));
    column->addWidget(m_name);
    if (m_options.tag && m_options.tag->integration != QLatin1String(ownIntegration)) {
        auto *note = kit::makeStyledLabel(
            QStringLiteral("Can't edit the tag type code for tags from other integrations"),
            text.bodySmall,
            this);
        note->setObjectName(QStringLiteral("settingsTagTypeCodeNote"));
        column->addWidget(note);
    }
    column->addWidget(
        kit::makeStyledLabel(QStringLiteral("Tag Color"), text.labelLarge, this, true));
    const QPointer<AddOrUpdateTagView> self(this);
    m_picker = new kit::HsvColorPicker({.initial = {m_color},
                                        .showAlpha = false,
                                        .onChanged = [self](widget_spec::ArgbColor color) {
                                            // The picker reports each change here, so save() does
                                            // not have to ask it for the colour.
                                            if (self)
                                                self->m_color = color.argb;
                                        }});
    m_picker->setObjectName(QStringLiteral("settingsTagColorPicker"));
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(m_picker);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is switched off, so the area must be at least as wide as the
    // picker or part of it could not be reached.
    area->setMinimumWidth(kit::kHsvColorPickerWidth + 16);
    area->setMinimumHeight(m_picker->sizeHint().height());
    area->viewport()->setAutoFillBackground(false);
    column->addWidget(area);

    // Without the buttons, whoever embeds the form has to call save() itself.
    if (!m_options.hideActions) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"),
                                                  {.onPressed =
                                                       [self] {
                                                           if (self && self->m_options.onCancel)
                                                               self->m_options.onCancel();
                                                       }},
                                                  this);
        cancel->setObjectName(QStringLiteral("settingsTagCancel"));
        buttons->addWidget(cancel);
        buttons->addSpacing(8);
        auto *confirm = new kit::TavroloButton(
            isEditing() ? QStringLiteral("Update") : QStringLiteral("Create"),
            {.onPressed =
                 [self] {
                     if (self)
                         runtime::fireAndForget(self->save(), QStringLiteral("settings tag save"));
                 }},
            this);
        confirm->setObjectName(QStringLiteral("settingsTagSave"));
        buttons->addWidget(confirm);
        column->addLayout(buttons);
    }
}

QString AddOrUpdateTagView::name() const
{
    return m_name->text();
}

void AddOrUpdateTagView::setColor(std::uint32_t argb)
{
    // Set directly, so color() is right whether or not the picker reports this change back.
    m_color = argb;
    m_picker->setColor({argb});
}

QCoro::Task<void> AddOrUpdateTagView::save()
{
    // A second press while a write is running is ignored, so one tag is not written twice. The
    // flag is cleared after a failure too, which allows another try.
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<AddOrUpdateTagView> self(this);
    // A copy in the coroutine, because it is needed after the waits, when m_options may no longer
    // exist.
    const std::optional<database::AbstractTag> edited = m_options.tag;
    database::AbstractTag tag = settingsFormTag(m_name->text(), m_color, edited);
    std::optional<QString> failure;
    try {
        // The lookups are inside the try, so an exception from them also ends as an error under
        // the name.
        auto &registry = runtime::ServiceRegistry::instance();
        const auto notifier = registry.find<tags::TagsNotifier>();
        if (edited) {
            co_await notifier->updateAbstractTag(edited->id, tag);
        } else {
            const auto repository = registry.find<tags::AbstractTagRepository>();
            auto read = repository->getAbstractTags();
            const std::vector<database::AbstractTag> stored = co_await std::move(read);
            // Chosen after the read, since the id depends on which ids the stored tags hold.
            tag.id = settingsNewTagId(tag.customName.value_or(QString()), stored);
            co_await notifier->insertAbstractTag(tag);
        }
    } catch (...) {
        failure = runtime::errorMessage();
    }
    // With the form gone, neither the error nor onSaved is delivered, although the write itself
    // may have succeeded.
    if (!self)
        co_return;
    self->m_saving = false;
    if (failure) {
        self->m_errorText = (edited ? QStringLiteral("Failed to update tag: ")
                                    : QStringLiteral("Failed to create tag: "))
                            + *failure;
        self->m_name->setErrorText(self->m_errorText);
        co_return;
    }
    // onSaved may close the form: nothing of it is touched afterwards.
    const auto onSaved = self->m_options.onSaved;
    if (onSaved)
        onSaved(tag);
}

} // namespace tavrolo::settings_ui
