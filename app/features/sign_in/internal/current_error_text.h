#pragma once

#include <QString>

#include <exception>

namespace tavrolo::sign_in::internal {

/// The message of the exception being handled; call only inside a catch block.
inline QString currentErrorText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace tavrolo::sign_in::internal
