/*
 * Settles which leg a lap belongs to when several legs list it. For every lap of a leg, lapsByLeg
 * looks through the other legs for a better holder and keeps the lap only if there is none;
 * distinctLaps then joins the result. Legs are visited in stored order, so the output follows it.
 */
#include "screens/training/details_view/session_leg_laps.h"

#include "features/training/model/training_session.h"

#include <algorithm>
#include <cstddef>

namespace tavrolo::training_details_view {

namespace {

bool sameLap(const training::Lap &a, const training::Lap &b)
{
    return a.startTime() == b.startTime() && a.endTime() == b.endTime();
}

} // namespace

std::vector<LegLaps> lapsByLeg(const training::TrainingSession &session)
{
    const auto &legs = session.sessions();
    std::vector<LegLaps> out;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        LegLaps entry{.leg = leg, .legType = legs[leg].type(), .laps = {}};
        for (const training::Lap &lap : legs[leg].laps()) {
            // The lap stays here unless a shorter leg holds it, or an earlier one of the same
            // length does.
            bool elsewhere = false;
            for (std::size_t other = 0; other < legs.size() && !elsewhere; ++other) {
                if (other == leg) {
                    continue;
                }
                // Duration and then position rank the legs strictly, so of those holding a lap
                // exactly one keeps it. With a lap in both leg 0 of 3 h and leg 1 of 1 h, leg 0
                // finds the shorter leg 1 and drops it, while leg 1 finds no shorter holder and
                // keeps it.
                const bool shorter =
                    legs[other].duration() < legs[leg].duration()
                    || (legs[other].duration() == legs[leg].duration() && other < leg);
                elsewhere =
                    shorter
                    && std::ranges::any_of(legs[other].laps(), [&lap](const training::Lap &held) {
                           return sameLap(held, lap);
                       });
            }
            if (!elsewhere) {
                entry.laps.push_back(lap);
            }
        }
        if (!entry.laps.empty()) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

std::vector<training::Lap> distinctLaps(const training::TrainingSession &session)
{
    std::vector<training::Lap> laps;
    // The groups are this function's own copies, so their laps can be moved out.
    for (LegLaps &leg : lapsByLeg(session)) {
        laps.insert(laps.end(),
                    std::make_move_iterator(leg.laps.begin()),
                    std::make_move_iterator(leg.laps.end()));
    }
    return laps;
}

} // namespace tavrolo::training_details_view
