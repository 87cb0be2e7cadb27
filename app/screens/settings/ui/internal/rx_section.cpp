/*
 * Rebuilds parts of a form when the values they show change, and ties text fields to such values.
 * A change of a source only marks the section and queues a rebuild; the rebuild then runs the
 * build function into a fresh content widget that replaces the old one.
 */
#include "screens/settings/ui/internal/rx_section.h"

#include "runtime/rx_changes.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::settings_ui::internal {

RxSection::RxSection(Build build,
                     std::initializer_list<runtime::RxNotifier *> sources,
                     QWidget *parent)
    : QWidget(parent)
    , m_build(std::move(build))
{
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    runtime::connectChanges(sources, this, &RxSection::schedule);
    rebuildNow();
}

void RxSection::schedule()
{
    if (m_scheduled) {
        return;
    }
    // Several changes in one turn share this mark: three changes give one rebuild.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // A direct rebuild clears the mark, so a timer still under way finds nothing to do.
        if (m_scheduled) {
            rebuildNow();
        }
    });
}

void RxSection::rebuildNow()
{
    m_scheduled = false;
    if (m_content) {
        // Hidden at once so that old and new content don't show together, but deleted later, as a
        // control inside it may still be handling its event.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_build(column, m_content);
    layout()->addWidget(m_content);
}

kit::TavroloDenseTextField *boundField(runtime::Rx<QString> &text,
                                       kit::TavroloDenseTextFieldOptions options,
                                       const QString &objectName,
                                       QWidget *parent)
{
    options.field.text = text();
    // The text is captured by reference, so it has to live as long as the field.
    options.field.onChanged = [&text](const QString &typed) { text.set(typed); };
    auto *field = new kit::TavroloDenseTextField(std::move(options), parent);
    field->setObjectName(objectName);
    const QPointer<kit::TavroloDenseTextField> shown(field);
    QObject::connect(&text, &runtime::RxNotifier::changed, field, [shown, &text] {
        // A typed edit comes back here as a change of the text. The field already reads the same
        // then, and setting it again would disturb the typing.
        if (shown && shown->text() != text()) {
            shown->setText(text());
        }
    });
    return field;
}

} // namespace tavrolo::settings_ui::internal
