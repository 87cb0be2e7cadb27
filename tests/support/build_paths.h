#pragma once

// Folders of this checkout and its build, for tests and benchmarks. They are compiled into one
// small generated source, so that the sources using them compile alike in every clone and a
// fresh clone finds them in the compiler cache.
namespace tavrolo::testing::build_paths {

/// The recorded device files the repository carries (tests/fixtures).
extern const char *const carriedFixtures;
/// The interpreter's conformance cases, one folder each (tests/interpreter/corpus).
extern const char *const interpreterCorpus;
/// Where screenshots of rendered widgets go, under the build folder.
extern const char *const screenshots;
/// The application's program as main builds it.
extern const char *const applicationProgram;
/// The sandbox process for model-written programs, built beside the application's program.
extern const char *const sandboxProgram;
/// The program that runs the entry's first steps only (tests/shell/entry_probe.cpp).
extern const char *const entryProbeProgram;

} // namespace tavrolo::testing::build_paths
