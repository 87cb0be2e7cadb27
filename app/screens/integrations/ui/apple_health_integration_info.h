#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::integrations {

class AppleHealthIntegrationInfoController;

/// The Apple Health page: a header with the close button (not on a narrow width), the loading
/// bar while its controller loads, and the Apple Health metric list.
class AppleHealthIntegrationInfo final : public QWidget
{
    Q_OBJECT

public:
    AppleHealthIntegrationInfo(std::shared_ptr<AppleHealthIntegrationInfoController> controller,
                               std::function<void()> onClose,
                               QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    std::shared_ptr<AppleHealthIntegrationInfoController> m_controller;
    std::function<void()> m_onClose;
    QWidget *m_header = nullptr;
};

} // namespace tavrolo::integrations
