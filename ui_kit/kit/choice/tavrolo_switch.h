#pragma once

#include <QAbstractButton>

#include <functional>

namespace tavrolo::kit {

/// An on/off switch: a rounded track, filled in the primary colour while on, with a round thumb
/// at its on or off end. A click reports the new value; the owner's value is set with setOn.
class TavroloSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    TavroloSwitch(bool on, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return isChecked(); }

    void setOn(bool on);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    std::function<void(bool)> m_onChanged;
};

} // namespace tavrolo::kit
