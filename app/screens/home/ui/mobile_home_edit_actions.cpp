/*
 * Makes the two edit-mode buttons for the narrow layout, one that ends editing and one that adds a
 * widget. The builders read the controller once and return null when their button does not apply,
 * so a caller must build again after edit mode or the selection changes. The done button alone
 * follows the controller by itself, changing its label with the unsaved changes.
 */
#include "screens/home/ui/mobile_home_edit_actions.h"

#include "features/home/home_page_controller.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>

namespace tavrolo::home {

MobileDashboardDoneButton::MobileDashboardDoneButton(HomePageController &controller,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
{
    setObjectName(QStringLiteral("mobile_dashboard_edit_done"));
    setAccessibleName(l10n::L10n::pick(u"Save changes", u"Tallenna muutokset"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Having this widget as the receiver ends the connection when the widget is destroyed.
    connect(&controller.hasUnsavedChanges,
            &runtime::RxNotifier::changed,
            this,
            &MobileDashboardDoneButton::rebuild);
    rebuild();
}

void MobileDashboardDoneButton::rebuild()
{
    if (!m_controller)
        return;
    m_text = m_controller->hasUnsavedChanges.value()
                 ? l10n::L10n::pick(u"Save now", u"Tallenna nyt")
                 : l10n::L10n::pick(u"Done", u"Valmis");
    // Deleting the old button also takes it out of the layout, so the row holds one button after
    // each rebuild.
    delete m_button;
    m_button = new kit::TavroloTextButton(m_text,
                                          {.onPressed =
                                               [home = m_controller] {
                                                   // The light tap has no effect on the desktop.
                                                   if (home)
                                                       runtime::fireAndForget(
                                                           home->toggleDashboardEditing(),
                                                           QStringLiteral("Save dashboard"));
                                               }},
                                          this);
    layout()->addWidget(m_button);
}

QWidget *MobileHomeDashboardEditActions::buildDoneButton(QWidget *context,
                                                         HomePageController &controller)
{
    // Outside edit mode there is nothing to finish, and the caller must be ready for null.
    if (!controller.isEditing.value())
        return nullptr;
    return new MobileDashboardDoneButton(controller, context);
}

QWidget *MobileHomeDashboardEditActions::buildAddWidgetButton(QWidget *context,
                                                              HomePageController &controller)
{
    const auto &dashboard = controller.selectedDashboard.value();
    // All three are needed: edit mode, a selected dashboard and a grid layout. Unlike in the wide
    // bar, no selection means no button here.
    if (!controller.isEditing.value() || !dashboard
        || dashboard->layoutType != dashboard::DashboardLayoutType::Grid)
        return nullptr;
    // The press action holds the controller and the context weakly. It does nothing once the
    // controller is gone, while the context is passed on as it is then, possibly null.
    auto *button = new kit::TavroloIconButton(
        kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [home = QPointer(&controller), target = QPointer<QObject>(context)] {
                 if (home)
                     runtime::fireAndForget(home->openAddWidgetDialog(target),
                                            QStringLiteral("Add widget"));
             },
         .tooltip = l10n::L10n::pick(u"Add widget", u"Lisää widgetti")},
        context);
    button->setObjectName(QStringLiteral("mobile_dashboard_add_widget"));
    return button;
}

} // namespace tavrolo::home
