/*
 * Turns presses and close reports into steps for the host: with menu 1 open, press(2) closes 1 and
 * opens 2.
 */
#include "ui_kit/kit/overlay/menubar_model.h"

namespace tavrolo::kit {

MenubarModel::Step MenubarModel::press(int index)
{
    Step step;
    step.close = m_open;
    if (m_open == index) {
        m_open.reset();
        return step;
    }
    m_open = index;
    step.open = index;
    return step;
}

void MenubarModel::menuClosed(int index)
{
    if (m_open == index)
        m_open.reset();
}

} // namespace tavrolo::kit
