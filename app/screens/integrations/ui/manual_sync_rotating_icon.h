#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::integrations {

/// The manual sync's icon turning clockwise once a second, without end, while it is shown.
class ManualSyncRotatingIcon final : public QWidget
{
    Q_OBJECT

public:
    explicit ManualSyncRotatingIcon(double iconSize = 16, QWidget *parent = nullptr);
    ~ManualSyncRotatingIcon() override;

    /// The turn now, 0 to 1.
    [[nodiscard]] double turn() const { return m_turn; }

    [[nodiscard]] bool isTurning() const { return m_animation != nullptr; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_iconSize;
    double m_turn = 0;
    QVariantAnimation *m_animation = nullptr;
};

/// The "Manual Sync" button that calls `open`, or while the provider named `name` syncs a
/// disabled "Syncing <name>" one with the turning icon; shrunk to its text in wide windows.
[[nodiscard]] QWidget *manualSyncButton(const QString &name,
                                        bool syncing,
                                        bool narrow,
                                        const std::function<void()> &open,
                                        QWidget *parent);

} // namespace tavrolo::integrations
