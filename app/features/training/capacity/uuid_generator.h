#pragma once

#include <QString>

namespace tavrolo::training {

/// Makes the ids of new rows; registered in the service registry at start-up.
class UuidGenerator
{
public:
    virtual ~UuidGenerator() = default;

    /// A new random (version 4) id.
    [[nodiscard]] virtual QString v4();
};

} // namespace tavrolo::training
