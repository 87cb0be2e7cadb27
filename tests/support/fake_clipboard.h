#pragma once

#include "platform/clipboard.h"

namespace tavrolo::testing {

/// Keeps the text it is given, apart from the system clipboard.
class FakeClipboard final : public platform::Clipboard
{
public:
    void setText(const QString &text) override { m_text = text; }

    [[nodiscard]] QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace tavrolo::testing
