#include "shell/window_button_scaffold.h"

#include "shell/desktop_window_top_bar.h"
#include "shell/navigation/command_palette.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::shell {

void openCommandPalette(QWidget *context)
{
    // Builds the global commands of the context itself.
    navigation::showCommandDialog(context);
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
                                                if (self)
                                                    openCommandPalette(self);
                                            }},
                                       this);
    column->addWidget(m_topBar);
    page->setParent(this);
    column->addWidget(page, 1);
}

} // namespace tavrolo::shell
