/*
 * A form that creates a tag, or edits one when the constructor is given it. The chosen colour is
 * held in m_color, which both the picker's callback and setSelectedColor() write, while the name
 * is read from its field on saving. save() hands both to saveTagForm() together with the edited
 * tag, then shows the error it returns or calls onDone, which the cancel button calls too. The
 * form may be gone before a callback or a save ends, so these hold it through a QPointer.
 */
#include "screens/tags/ui/add_tag_view.h"

#include "l10n/l10n.h"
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

namespace tavrolo::tags_ui {

using l10n::L10n;

// m_color is worked out from the member m_editedTag, as the parameter has been moved from. Members
// are initialised in the order of their declaration, so m_editedTag must stay declared before
// m_color.
AddTagView::AddTagView(std::function<void()> onDone,
                       std::optional<database::AbstractTag> editedTag,
                       QWidget *parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
    , m_editedTag(std::move(editedTag))
    , m_color(m_editedTag ? tagColorOrDefault(m_editedTag->color) : defaultTagColor)
{
    setObjectName(QStringLiteral("addTagView"));
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *title = kit::makeStyledLabel(isEditing() ? L10n::pick(u"Edit tag", u"Muokkaa tunnistetta")
                                                   : L10n::pick(u"Add tag", u"Lisää tunniste"),
                                       theme.app.text.titleMedium,
                                       this,
                                       true);
    title->setObjectName(QStringLiteral("addTagTitle"));
    column->addWidget(title);

    // An edited tag without a custom name starts with an empty field, just as a new tag does.
    m_name = new kit::TavroloTextField(
        {.field = {.text = m_editedTag ? m_editedTag->customName.value_or(QString()) : QString(),
                   .label = L10n::pick(u"Tag name", u"Tunnisteen nimi"),
                   .hint = L10n::pick(u"Enter a unique name for the tag",
                                      u"Anna tunnisteelle yksilöllinen nimi"),
                   .autofocus = true}},
        this);
    m_name->setObjectName(QStringLiteral("tagNameField"));
    column->addWidget(m_name);

    // Adds a note and no more: the name and colour fields are built the same way for tags of other
    // integrations.
    if (m_editedTag && m_editedTag->integration != QLatin1String("tavrolo")) {
        auto *note =
            kit::makeStyledLabel(L10n::pick(u"Can't edit the tag type code for tags from other "
                                            u"integrations",
                                            u"Muiden integraatioiden tunnisteiden tyyppikoodia ei "
                                            u"voi muokata"),
                                 theme.app.text.bodySmall,
                                 this);
        note->setObjectName(QStringLiteral("tagTypeCodeNote"));
        column->addWidget(note);
    }

    column->addWidget(kit::makeStyledLabel(
        L10n::pick(u"Tag color", u"Tunnisteen väri"), theme.app.text.labelLarge, this, true));
    const QPointer<AddTagView> self(this);
    // The picker starts from the value m_color already has, so saving without touching it keeps
    // the tag's colour or the default.
    auto *picker = new kit::HsvColorPicker({.initial = {m_color},
                                            .showAlpha = false,
                                            .onChanged = [self](widget_spec::ArgbColor color) {
                                                if (self)
                                                    self->m_color = color.argb;
                                            }});
    picker->setObjectName(QStringLiteral("tagColorPicker"));
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(picker);
    // The picker keeps its own size and the area scrolls over it vertically.
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMaximumHeight(300);
    // With the horizontal bar off, a narrower area would cut the picker; the extra 16 pixels leave
    // room beside it for the vertical bar.
    area->setMinimumWidth(kit::kHsvColorPickerWidth + 16);
    // A picker 420 pixels high gives a minimum of 300, equal to the maximum, so the area is fixed
    // and scrolls. One of 250 gives a minimum of 250 and fits whole.
    area->setMinimumHeight(std::min(300, picker->sizeHint().height()));
    area->viewport()->setAutoFillBackground(false);
    column->addWidget(area);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Writes nothing and reports that the form is done. It does not stop a save that is already
    // running.
    auto *cancel = new kit::TavroloTextButton(L10n::pick(u"Cancel", u"Peruuta"),
                                              {.onPressed =
                                                   [self] {
                                                       if (self && self->m_onDone)
                                                           self->m_onDone();
                                                   }},
                                              this);
    cancel->setObjectName(QStringLiteral("addTagCancel"));
    buttons->addWidget(cancel);
    auto *confirm = new kit::TavroloButton(
        isEditing() ? L10n::pick(u"Update", u"Päivitä") : L10n::pick(u"Create", u"Luo"),
        {.onPressed =
             [self] {
                 if (self)
                     runtime::fireAndForget(self->save(), QStringLiteral("save tag"));
             }},
        this);
    confirm->setObjectName(QStringLiteral("addTagSave"));
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}

// Sets m_color itself and so does not rely on the picker calling back. The picker sits inside the
// scroll area; findChild() searches all levels below the form and still finds it.
void AddTagView::setSelectedColor(std::uint32_t argb)
{
    m_color = argb;
    if (auto *picker = findChild<kit::HsvColorPicker *>())
        picker->setColor({argb});
}

void AddTagView::setError(QString error)
{
    m_error = std::move(error);
    m_name->setErrorText(m_error);
}

QCoro::Task<void> AddTagView::save()
{
    // A second press while a save is running ends here, so one form does not write twice at once.
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<AddTagView> self(this);
    // The name, colour and tag are read from the form here, before the wait, while it is certain
    // to exist.
    auto saving =
        saveTagForm(m_name->text(), m_color, m_editedTag, runtime::ServiceRegistry::instance());
    const std::optional<QString> error = co_await std::move(saving);
    // The form may have been destroyed during the wait, so this check comes before any member is
    // used.
    if (!self)
        co_return;
    // Reset on failure as well, so that the user can correct the name and press again.
    m_saving = false;
    if (error) {
        setError(*error);
        co_return;
    }
    // onDone may remove this form: nothing of it is touched afterwards.
    const auto done = m_onDone;
    // Calls the local copy: if onDone deletes the form, m_onDone goes with it, but the function
    // that is running stays alive.
    if (done)
        done();
}

} // namespace tavrolo::tags_ui
