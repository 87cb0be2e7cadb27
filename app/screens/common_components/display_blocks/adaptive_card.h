#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrolo::display_blocks {

/// Whether an adaptive card takes the rounded phone look in a window this wide (below 600).
[[nodiscard]] bool usesPhoneStyleCard(bool adaptive, double windowWidth);

struct AdaptiveCardOptions
{
    std::optional<int> width{};   ///< of the phone-style card only
    std::optional<int> padding{}; ///< none: 16 on the phone-style card, 0 on the kit card
    int margin = 0;
    bool hoverHighlight = false;
    bool adaptive = false;
};

/// The card of settings sections, message parts and widgets: the kit's card, or with `adaptive`
/// in a window narrower than 600 a rounded phone-style card. Follows the window across 600.
class TavroloAdaptiveCard final : public QWidget
{
    Q_OBJECT

public:
    TavroloAdaptiveCard(QWidget *content, AdaptiveCardOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool isPhoneStyle() const { return m_phoneStyle; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();

    QWidget *m_content;
    AdaptiveCardOptions m_options;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_frame;
    bool m_phoneStyle = false;
};

} // namespace tavrolo::display_blocks
