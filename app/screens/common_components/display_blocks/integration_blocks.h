#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tavrolo::display_blocks {

/// The label, else the catalogue's display name of the integration, in capitals.
[[nodiscard]] QString integrationChipText(const QString &integrationName,
                                          const std::optional<QString> &label);

/// The name of an integration in a small capitalised chip of the primary container colour.
class IntegrationChip final : public QWidget
{
    Q_OBJECT

public:
    IntegrationChip(const QString &integrationName,
                    std::optional<QString> label = std::nullopt,
                    QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

/// The green check that integration lists show beside an enabled integration.
class IntegrationEnabledListIndicator final : public QWidget
{
    Q_OBJECT

public:
    explicit IntegrationEnabledListIndicator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// What a connection status card shows for its state.
struct ConnectionStatusLook
{
    QColor color;
    kit::Icon icon;
    QString title;
    QString description;
    bool showsAction = false;
};

[[nodiscard]] ConnectionStatusLook connectionStatusLook(bool connected,
                                                        const std::optional<QString> &description,
                                                        const kit::ThemeTokens &tokens);

struct ConnectionStatusCardOptions
{
    bool connected = false;
    std::optional<QString> description{}; ///< shown only while connected
    QWidget *action = nullptr;            ///< taken; shown only while connected
    bool fullWidth = false;               ///< else at most 500 wide; puts the action below
};

/// Whether an integration is connected: a tinted status icon, a title and a description, and
/// the owner's action while connected.
class IntegrationConnectionStatusCard final : public QWidget
{
    Q_OBJECT

public:
    explicit IntegrationConnectionStatusCard(ConnectionStatusCardOptions options,
                                             QWidget *parent = nullptr);

    [[nodiscard]] const ConnectionStatusLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ConnectionStatusLook m_look;
};

} // namespace tavrolo::display_blocks
