#pragma once

// The database types declared for headers that only point at them.
namespace tavrolo::database {
class Session;
class TavroloDatabase;
} // namespace tavrolo::database
