/*
 * Stacks the top bar over a page in one column and connects the bar's palette button to the
 * command palette. Pressing the button collects the global commands for the scaffold and then
 * shows the palette with them.
 */
#include "shell/window_button_scaffold.h"

#include "logging/log_manager.h"
#include "navigation/command_palette.h"
#include "navigation/global_command_service.h"
#include "runtime/tasks.h"
#include "shell/desktop_window_top_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::shell {

void openCommandPalette(QWidget *context)
{
    // The buttons hand the global commands on unfiltered, so their palette lists the refresh
    // of every integration, connected or not.
    std::vector<navigation::CommandRef> global;
    try {
        global = navigation::GlobalCommandService::to()->getGlobalCommands(context);
    } catch (...) {
        // When collecting the commands throws, the error is logged and no palette opens, so the
        // exception does not travel on into the button's callback.
        logging::getLogger().error(QStringLiteral("Failed to open command dialog"),
                                   runtime::errorMessage());
        return;
    }
    navigation::showCommandDialog(context, std::move(global));
}

WindowButtonScaffold::WindowButtonScaffold(QWidget *page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("windowButtonScaffold"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new DesktopWindowTopBar({.onOpenCommandPalette =
                                            [self = QPointer<QWidget>(this)] {
                                                // The guarded pointer makes a late call do nothing
                                                // once the scaffold is gone.
                                                if (self)
                                                    openCommandPalette(self);
                                            }},
                                       this);
    column->addWidget(m_topBar);
    // The page must not be null; from here the scaffold deletes it as its child.
    page->setParent(this);
    column->addWidget(page, 1);
}

} // namespace tavrolo::shell
