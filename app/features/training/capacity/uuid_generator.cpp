/*
 * Passes id creation to the common helper through a virtual method that subclasses can override.
 */
#include "features/training/capacity/uuid_generator.h"

#include "common/uuid.h"

namespace tavrolo::training {

QString UuidGenerator::v4()
{
    return common::generateUuidV4();
}

} // namespace tavrolo::training
