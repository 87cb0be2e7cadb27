#pragma once

#include <QWidget>

namespace tavrolo::shell {

/// The first screen while start-up runs: "Loading..." under a bike icon.
class LoadingPlaceholder final : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingPlaceholder(QWidget *parent = nullptr);
};

} // namespace tavrolo::shell
