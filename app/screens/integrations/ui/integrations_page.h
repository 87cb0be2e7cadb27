#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;
class QVariantAnimation;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::integrations {

class IntegrationsPageController;
struct AvailableIntegration;

/// The integrations screen: from 900 px of its own width a list pane of cards (640 px, 400 px
/// while an integration is selected, the change animated) beside the selected integration's
/// page; below that a plain list whose tiles open an integration's page as a page of its own.
/// Every show reloads the connected integrations and the statuses.
class IntegrationsPage final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideLayoutMinWidth = 900;
    static constexpr int listPaneWidth = 640;
    static constexpr int selectedListPaneWidth = 400;

    IntegrationsPage(runtime::ServiceRegistry &registry,
                     std::shared_ptr<IntegrationsPageController> controller,
                     QWidget *parent = nullptr);
    ~IntegrationsPage() override;

    [[nodiscard]] bool isWideLayout() const { return m_wide.value_or(false); }

    /// None: the page takes any width and turns to its narrow list below 900 px.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

    /// The width the list pane is heading for.
    [[nodiscard]] int listPaneTargetWidth() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload();
    void rebuild();
    void rebuildList();
    void rebuildDetail();
    void animateListPane();
    QWidget *makeCard(const AvailableIntegration &integration, QWidget *parent);
    QWidget *makeTile(const AvailableIntegration &integration, QWidget *parent);
    void openIntegrationDetail(const AvailableIntegration &integration);
    void closeDetailPane();

    runtime::ServiceRegistry *m_registry;
    std::shared_ptr<IntegrationsPageController> m_controller;
    std::optional<bool> m_wide;
    QWidget *m_body = nullptr;
    QWidget *m_listPane = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_detail = nullptr;
    QPointer<QVariantAnimation> m_paneAnimation;
    std::optional<QString> m_detailKey;
};

} // namespace tavrolo::integrations
