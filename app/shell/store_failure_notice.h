#pragma once

#include "shell/store_failure.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tavrolo::platform {
class UrlLauncher;
}

namespace tavrolo::shell {

/// The home's error notice of one store that did not open: its title, the reason, the file
/// and the action that shows the file's folder. It stays for the whole run.
class StoreFailureNotice final : public QWidget
{
    Q_OBJECT

public:
    /// `launcher` shows the folder; null: the registered one, else the desktop's.
    StoreFailureNotice(StoreFailure failure,
                       std::shared_ptr<platform::UrlLauncher> launcher = nullptr,
                       QWidget *parent = nullptr);

    [[nodiscard]] const StoreFailure &failure() const { return m_failure; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void revealFolder();

    StoreFailure m_failure;
    std::shared_ptr<platform::UrlLauncher> m_launcher;
};

/// One notice per failure, stacked; null when there is none.
[[nodiscard]] QWidget *makeStoreFailureNotices(const std::vector<StoreFailure> &failures,
                                               QWidget *parent = nullptr);

} // namespace tavrolo::shell
