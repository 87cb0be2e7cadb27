#pragma once

namespace tavrolo::planning {} // namespace tavrolo::planning
