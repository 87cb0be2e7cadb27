#pragma once

#include <QWidget>

namespace tavrolo::shell {

class DesktopWindowTopBar;

/// A full page pushed over the shell, under the window's top bar with its brand text and no
/// sidebar toggle; the bar's palette button opens the command palette with the global commands.
class WindowButtonScaffold final : public QWidget
{
    Q_OBJECT

public:
    /// Takes the page.
    explicit WindowButtonScaffold(QWidget *page, QWidget *parent = nullptr);

    [[nodiscard]] DesktopWindowTopBar *topBar() const { return m_topBar; }

    [[nodiscard]] QWidget *page() const { return m_page; }

private:
    DesktopWindowTopBar *m_topBar;
    QWidget *m_page;
};

/// Opens the command palette over the context's window with the global commands of that
/// context.
void openCommandPalette(QWidget *context);

} // namespace tavrolo::shell
