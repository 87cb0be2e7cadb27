#pragma once

#include <QString>

#include <memory>

namespace tavrolo::platform {

/// The system clipboard's text.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual void setText(const QString &text) = 0;
    [[nodiscard]] virtual QString text() const = 0;
};

/// The application's clipboard (QGuiApplication::clipboard).
class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    [[nodiscard]] QString text() const override;
};

/// The clipboard registered in the service registry, else the system's.
[[nodiscard]] std::shared_ptr<Clipboard> clipboard();

} // namespace tavrolo::platform
