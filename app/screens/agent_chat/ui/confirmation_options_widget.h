#pragma once

#include "features/agent_chat/chat_content_blocks.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;

namespace tavrolo::agent_chat {

/// One answer of a confirmation request: bordered, filled while chosen, neutral when it cancels.
class ConfirmationOptionButton final : public QAbstractButton
{
    Q_OBJECT

public:
    ConfirmationOptionButton(ConfirmationOption option, QWidget *parent = nullptr);

    void setLook(bool selected, bool enabled);

    [[nodiscard]] const ConfirmationOption &option() const { return m_option; }

    [[nodiscard]] bool isSecondary() const { return m_secondary; }

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] double borderWidth() const { return m_selected ? 1.5 : 1.0; }

    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor labelColor() const;
    /// Transparent when the button is not chosen.
    [[nodiscard]] QColor fillColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QFont descriptionFont() const;

    ConfirmationOption m_option;
    bool m_secondary;
    bool m_selected = false;
    bool m_hovered = false;
};

/// The answers of a confirmation request with the line of its sending state. It only shows the
/// request: a choice goes to `onOptionSelected`, and the chat changes the request's state.
class ConfirmationOptionsWidget final : public QWidget
{
    Q_OBJECT

public:
    using OnOptionSelected = std::function<void(const ConfirmationOption &)>;

    ConfirmationOptionsWidget(ConfirmationRequestData request,
                              OnOptionSelected onOptionSelected,
                              QWidget *parent = nullptr);

    /// Follows the request as the chat changes it.
    void sync(const ConfirmationRequestData &request);

    [[nodiscard]] const std::vector<ConfirmationOptionButton *> &buttons() const
    {
        return m_buttons;
    }

    [[nodiscard]] bool isStacked() const { return m_stacked; }

    /// The prompt line; null when the prompt is empty.
    [[nodiscard]] QLabel *promptLabel() const { return m_prompt; }

    [[nodiscard]] QLabel *statusLabel() const { return m_status; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void arrange();
    void syncState();

    ConfirmationRequestData m_request;
    OnOptionSelected m_onOptionSelected;
    std::vector<ConfirmationOptionButton *> m_buttons;
    QLabel *m_prompt = nullptr;
    QLabel *m_status;
    QWidget *m_options;
    QBoxLayout *m_optionsLayout = nullptr;
    bool m_stacked = true;
    bool m_arranged = false;
};

} // namespace tavrolo::agent_chat
