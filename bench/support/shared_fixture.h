#pragma once

#include <memory>

namespace tavrolo::bench {

namespace detail {
template<typename Fixture>
std::unique_ptr<Fixture> &sharedFixtureSlot()
{
    static std::unique_ptr<Fixture> slot;
    return slot;
}
} // namespace detail

/// The fixture the benchmarks of a program share (stored sessions, say): made on first use, so
/// that a run filtered to other benchmarks makes none.
template<typename Fixture>
Fixture &sharedFixture()
{
    auto &slot = detail::sharedFixtureSlot<Fixture>();
    if (!slot)
        slot = std::make_unique<Fixture>();
    return *slot;
}

/// Closes the shared fixture, if one was made; for main, while the application object still
/// runs.
template<typename Fixture>
void dropSharedFixture()
{
    detail::sharedFixtureSlot<Fixture>().reset();
}

} // namespace tavrolo::bench
