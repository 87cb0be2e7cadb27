#pragma once

#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/overlay/menubar_model.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace tavrolo::kit {

/// One titled menu of a menubar.
struct TavroloMenubarMenu
{
    QString title;
    std::vector<TavroloMenuItem> items{};
};

/// A row of titled menus; a title opens its entries as the kit menu just under it, in the
/// overlay of the window (entries with sub-items open nested menus beside them). The titles are
/// buttons named "menubar-title" whose text is the menu's title.
class TavroloMenubar final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloMenubar(std::vector<TavroloMenubarMenu> menus = {}, QWidget *parent = nullptr);
    ~TavroloMenubar() override;

    /// New menus; an open menu closes, since its entries may be gone.
    void setMenus(std::vector<TavroloMenubarMenu> menus);

    [[nodiscard]] const std::vector<TavroloMenubarMenu> &menus() const { return m_menus; }

    /// Asked for fresh menus each time a title opens its menu, so that the entries show what
    /// holds at that moment (titles stay as they are).
    void setMenuSource(std::function<std::vector<TavroloMenubarMenu>()> source)
    {
        m_source = std::move(source);
    }

    /// Presses the title of menu `index`, as a click on it does.
    void pressTitle(int index);

    /// The open menu's panel, else null.
    [[nodiscard]] QWidget *openPanel() const { return m_panel; }

private:
    void rebuildTitles();
    /// Closes the open menu and forgets it.
    void closePanel();
    /// Takes the open menu's panel away; the model has already moved on.
    void dismissPanel();
    void openMenu(int index);

    std::vector<TavroloMenubarMenu> m_menus;
    std::function<std::vector<TavroloMenubarMenu>()> m_source;
    MenubarModel m_model;
    QHBoxLayout *m_row;
    std::vector<QWidget *> m_titles;
    QPointer<QWidget> m_panel;
    QMetaObject::Connection m_hostWatch;
};

} // namespace tavrolo::kit
