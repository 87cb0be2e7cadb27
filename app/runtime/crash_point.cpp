/*
 * Kills the process at a point chosen through the environment. The choice is parsed once, on the
 * first passage of any point, so later changes to the variable have no effect.
 */
#include "runtime/crash_point.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavrolo::runtime {

namespace {

struct ChosenPoint
{
    std::string name;
    long passage = 1;
};

const ChosenPoint *chosenPoint()
{
    static const ChosenPoint *chosen = []() -> const ChosenPoint * {
        const char *value = std::getenv("TAVROLO_CRASH_POINT");
        if (value == nullptr || *value == '\0') {
            return nullptr;
        }
        auto *point = new ChosenPoint{value};
        if (const auto colon = point->name.find(':'); colon != std::string::npos) {
            // The number is read before the name is cut at the colon: "save:3" gives "save" and 3,
            // while "save:0" or "save:x" gives 1.
            point->passage =
                std::max(1L, std::strtol(point->name.c_str() + colon + 1, nullptr, 10));
            point->name.resize(colon);
        }
        return point;
    }();
    return chosen;
}

} // namespace

void crashPoint(const char *name)
{
    const ChosenPoint *chosen = chosenPoint();
    if (chosen == nullptr || chosen->name != name) {
        return;
    }
    // Counts only passages of the chosen point, since other names have returned above.
    static std::atomic<long> passages{0};
    if (++passages == chosen->passage) {
        std::raise(SIGKILL);
    }
}

} // namespace tavrolo::runtime
