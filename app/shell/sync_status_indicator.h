#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tavrolo::integrations {
class SyncLoadingController;
}

namespace tavrolo::kit {
class OverlayHost;
}

namespace tavrolo::shell {

/// The top bar's integration sync indicator: a small spinner while any integration syncs,
/// nothing otherwise; hovering it opens a card under it with the running syncs, rebuilt live
/// from the registered SyncLoadingController. Without one it takes no space.
class DesktopWindowTopBarSyncStatus final : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopWindowTopBarSyncStatus(
        std::shared_ptr<integrations::SyncLoadingController> controller, QWidget *parent = nullptr);
    ~DesktopWindowTopBarSyncStatus() override;

    [[nodiscard]] QWidget *card() const { return m_card; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void openCard();
    void closeCard();
    void fillCard();

    std::shared_ptr<integrations::SyncLoadingController> m_controller;
    QPointer<kit::OverlayHost> m_host;
    QPointer<QWidget> m_card;
    bool m_hovered = false;
};

} // namespace tavrolo::shell
