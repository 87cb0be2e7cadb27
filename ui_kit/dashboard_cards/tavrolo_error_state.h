#pragma once

#include <QWidget>

class QLabel;

namespace tavrolo::dashboard_cards {

enum class TavroloNoticeSeverity { Error };

/// How the panel is laid out; its look does not depend on it.
enum class TavroloErrorStateLayout { Section };

/// A centred error panel at most 360 wide: the alert icon (32 in windows narrower than 600,
/// else 48) in the severity's colour, 8 of space and the message in the medium body style.
class TavroloErrorState : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t alertGlyph = 0xE193;

    TavroloErrorState(const QString &message,
                      TavroloErrorStateLayout layout,
                      TavroloNoticeSeverity severity,
                      QWidget *parent = nullptr);

    [[nodiscard]] QString message() const;

    [[nodiscard]] double iconSize() const;

    [[nodiscard]] QColor iconColor() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncLook();
    void placeMessage();
    [[nodiscard]] QRectF iconBox() const;

    TavroloNoticeSeverity m_severity;
    QLabel *m_message;
};

/// The panel a card's content shows instead of its data when its controller reports an error.
class TavroloErrorText final : public TavroloErrorState
{
    Q_OBJECT

public:
    explicit TavroloErrorText(const QString &message, QWidget *parent = nullptr);
};

} // namespace tavrolo::dashboard_cards
