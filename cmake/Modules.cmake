# One helper per kind of target: modules (static libraries), tests and benchmarks.

# What every target of the project shares: include roots, Qt and the coroutine flags, defines,
# warnings and sanitizers. Keeping one set of flags lets every target reuse one precompiled header.
add_library(tavrolo_project_flags INTERFACE)
target_include_directories(tavrolo_project_flags INTERFACE
    "${PROJECT_SOURCE_DIR}/app" "${PROJECT_SOURCE_DIR}" "${TAVROLO_GENERATED_DIR}")
target_link_libraries(tavrolo_project_flags INTERFACE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent
    QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json
    tavrolo_warnings tavrolo_sanitizers Threads::Threads)
target_compile_definitions(tavrolo_project_flags INTERFACE
    QT_NO_CAST_TO_ASCII QT_RESTRICTED_CAST_FROM_ASCII QT_NO_JAVA_STYLE_ITERATORS
    QT_USE_QSTRINGBUILDER QT_DISABLE_DEPRECATED_BEFORE=0x060400)
# __FILE__ (Qt and test messages) and debug info name sources relative to the project root, so
# a second clone on the same machine hits the compiler cache for unity batches too.
target_compile_options(tavrolo_project_flags INTERFACE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# Targets declared OPTIMIZED hold code whose tests spend minutes in it under the sanitizer (the
# FIT codec walks every truncation and mutation of recorded files): the debug build compiles them
# at -O1, sanitizers still on, which runs those tests about five times faster.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(TAVROLO_OPTIMIZED_FLAGS -O1)
else()
    set(TAVROLO_OPTIMIZED_FLAGS)
endif()

# CI builds and runs the journeys in the optimised build only, and leaves them out of its sanitizer
# build (on two cores their build and run there took about five of its minutes); a developer's
# `./tavrolo test` runs them in both.
option(TAVROLO_JOURNEYS "Build the end-to-end journeys (tests/e2e)" ON)

# Shared precompiled headers: tavrolo_pch for every target, tavrolo_ui_pch (the same plus the
# widget and painting headers) for the targets declared with the UI option, and in the debug
# build tavrolo_optimized_pch for the OPTIMIZED ones (a header is used only with the flags it
# was made with).
option(TAVROLO_PCH "Use the shared precompiled headers" ON)
foreach(pch IN ITEMS tavrolo_pch tavrolo_ui_pch tavrolo_optimized_pch)
    # Built only for the targets that use it.
    add_library(${pch} STATIC EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp")
    target_link_libraries(${pch} PUBLIC tavrolo_project_flags)
    if(TAVROLO_PCH)
        # Named through the include path, so the generated wrapper holds no absolute path and
        # a second clone's compiles find the first one's in the compiler cache directly.
        set(header "${pch}")
        if(pch STREQUAL "tavrolo_optimized_pch")
            set(header tavrolo_pch)
            target_compile_options(${pch} PRIVATE ${TAVROLO_OPTIMIZED_FLAGS})
        endif()
        target_precompile_headers(${pch} PRIVATE "<cmake/${header}.h>")
    endif()
endforeach()

# Runs moc only for targets that have something to moc: AUTOMOC on every target costs a scan
# step and an extra translation unit each. Looks at the listed sources and the header beside each
# source, as AUTOMOC does; a macro added to an existing file takes effect at the next configure.
# moc runs through a wrapper that leaves out the include paths (see the script).
get_target_property(TAVROLO_MOC Qt6::moc IMPORTED_LOCATION)
configure_file("${PROJECT_SOURCE_DIR}/cmake/moc_without_include_paths.sh.in"
    "${CMAKE_BINARY_DIR}/moc_without_include_paths" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
        WORLD_EXECUTE)

# rcc runs through a wrapper that leaves the absolute paths of the embedded files out of the
# generated sources (see the script), for every configuration Qt imported it with.
get_target_property(TAVROLO_RCC Qt6::rcc IMPORTED_LOCATION_RELEASE)
if(NOT TAVROLO_RCC)
    get_target_property(TAVROLO_RCC Qt6::rcc LOCATION)
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/rcc_without_source_paths.sh.in"
    "${CMAKE_BINARY_DIR}/rcc_without_source_paths" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
        WORLD_EXECUTE)
get_target_property(rcc_configurations Qt6::rcc IMPORTED_CONFIGURATIONS)
foreach(configuration IN LISTS rcc_configurations ITEMS NONE)
    set_target_properties(Qt6::rcc PROPERTIES
        IMPORTED_LOCATION_${configuration} "${CMAKE_BINARY_DIR}/rcc_without_source_paths")
endforeach()
set_target_properties(Qt6::rcc PROPERTIES
    IMPORTED_LOCATION "${CMAKE_BINARY_DIR}/rcc_without_source_paths")

function(_tavrolo_automoc target)
    set(needs_moc OFF)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(dir "${path}" DIRECTORY)
        get_filename_component(stem "${path}" NAME_WLE)
        foreach(candidate IN ITEMS "${path}" "${dir}/${stem}.h")
            if(NOT needs_moc AND EXISTS "${candidate}")
                file(STRINGS "${candidate}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
                if(hits)
                    set(needs_moc ON)
                endif()
            endif()
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC ${needs_moc}
        AUTOMOC_EXECUTABLE "${CMAKE_BINARY_DIR}/moc_without_include_paths")
endfunction()

# Unity builds compile a target's sources in batches, so shared headers and template
# instantiations are processed once per batch instead of once per file. Most of a debug build's
# time is code generation for the same inline and template functions (tables, widgets, QCoro
# tasks) in every batch. Batches of 32 instead of 8 leave all but the largest targets in one
# batch: the cold debug build takes a fifth less CPU (4,670 to 3,720 CPU-s without the cache).
# Larger batches gain little more and cost an edit of one file a longer recompile.
option(TAVROLO_UNITY "Compile each target's sources in unity batches" OFF)
set(TAVROLO_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")

# The batches are written here rather than by CMake's UNITY_BUILD, whose batch files include each
# source by its absolute path: the compiler cache hashes a batch file's text before anything
# else, so every batch of a clone in another folder missed its fast lookup and was preprocessed
# again (about half a second each). These batches name sources relative to the project root,
# found through its include path. Runs when the target's folder is done, so a source's
# SKIP_UNITY_BUILD_INCLUSION set after the target is seen.
function(_tavrolo_write_unity_batches target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(batched)
    set(relatives)
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
        if(path MATCHES "\\.cpp$" AND NOT skip AND NOT generated AND inside)
            list(APPEND batched "${source}")
            file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
            list(APPEND relatives "${relative}")
        endif()
    endforeach()
    list(LENGTH batched total)
    if(total EQUAL 0)
        return()
    endif()
    # Batches of even size: 40 sources make two of 20, not one of 32 and one of 8.
    math(EXPR batch_count "(${total} + ${TAVROLO_UNITY_BATCH_SIZE} - 1) / ${TAVROLO_UNITY_BATCH_SIZE}")
    math(EXPR per_batch "(${total} + ${batch_count} - 1) / ${batch_count}")
    set(texts)
    set(text "")
    set(count 0)
    foreach(relative IN LISTS relatives)
        string(APPEND text "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        if(count EQUAL per_batch)
            list(APPEND texts "${text}")
            set(text "")
            set(count 0)
        endif()
    endforeach()
    if(count GREATER 0)
        list(APPEND texts "${text}")
    endif()
    # The target's moc output joins its last batch. Compiled on its own (AUTOMOC's
    # mocs_compilation.cpp), it parsed again every header the batches had just parsed.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
        list(POP_BACK texts last)
        string(APPEND last "#include \"../${target}_autogen/mocs_compilation.cpp\"\n")
        list(APPEND texts "${last}")
        set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
            TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    set(batch_files)
    set(index 0)
    foreach(text IN LISTS texts)
        set(batch "${binary_dir}/${target}_unity/batch_${index}.cpp")
        file(CONFIGURE OUTPUT "${batch}" CONTENT "${text}" @ONLY)
        list(APPEND batch_files "${batch}")
        math(EXPR index "${index} + 1")
    endforeach()
    # Batches of an earlier configuration with more of them would linger beside these.
    file(GLOB written "${binary_dir}/${target}_unity/batch_*.cpp")
    list(REMOVE_ITEM written ${batch_files})
    if(written)
        file(REMOVE ${written})
    endif()
    set_source_files_properties(${batched} TARGET_DIRECTORY ${target}
        PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
endfunction()

# _tavrolo_apply_build_mode(target is_ui is_optimized): the optimisation, the precompiled header
# and the unity batches.
function(_tavrolo_apply_build_mode target is_ui is_optimized)
    if(is_ui AND is_optimized)
        message(FATAL_ERROR "${target}: UI and OPTIMIZED do not go together")
    endif()
    if(is_optimized AND TAVROLO_OPTIMIZED_FLAGS)
        target_compile_options(${target} PRIVATE ${TAVROLO_OPTIMIZED_FLAGS})
    endif()
    if(TAVROLO_PCH)
        if(is_ui)
            target_precompile_headers(${target} REUSE_FROM tavrolo_ui_pch)
        elseif(is_optimized AND TAVROLO_OPTIMIZED_FLAGS)
            target_precompile_headers(${target} REUSE_FROM tavrolo_optimized_pch)
        else()
            target_precompile_headers(${target} REUSE_FROM tavrolo_pch)
        endif()
    endif()
    if(TAVROLO_UNITY)
        # The target name is expanded now: a deferred call's arguments are read when it runs.
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL _tavrolo_write_unity_batches [[${target}]])")
        # GCC checks subobject linkage only outside the main file; in a batch every source is
        # an included file, so coroutine frames of anonymous types would warn falsely.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# Shared modules link each module once; every test program then links only its own objects,
# instead of copying every module it uses into itself. Static ones make the release program.
option(TAVROLO_SHARED_MODULES "Build the modules as shared libraries" OFF)
if(TAVROLO_SHARED_MODULES)
    # Qt already compiles every target position-independent; CMake's own -fPIC for shared
    # libraries would only change the command lines, and with them every compiler cache key.
    set(CMAKE_SHARED_LIBRARY_CXX_FLAGS "")
endif()

# A source list names most files as units: a name without an ending stands for its .cpp and .h
# beside each other, so a list reads one line a unit. Files of their own (a header alone, a
# resource) keep their ending. Expands such a list into the file names, in the same order.
function(tavrolo_expand_units out_var)
    set(files "")
    foreach(item IN LISTS ARGN)
        get_filename_component(leaf "${item}" NAME)
        if(leaf MATCHES "\\." OR item MATCHES "^\\$<")
            list(APPEND files "${item}")
            continue()
        endif()
        foreach(ending IN ITEMS cpp h)
            if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${item}.${ending}")
                message(FATAL_ERROR "The unit ${item} has no ${item}.${ending} in "
                    "${CMAKE_CURRENT_SOURCE_DIR}")
            endif()
            list(APPEND files "${item}.${ending}")
        endforeach()
    endforeach()
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# tavrolo_add_module(name [UI] [OPTIMIZED] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Makes the library tavrolo_<name> with the alias tavrolo::<name>. UI: a module of widgets and
# painting, built with the precompiled header that holds their Qt headers. OPTIMIZED: see
# TAVROLO_OPTIMIZED_FLAGS above.
function(tavrolo_add_module name)
    cmake_parse_arguments(ARG "UI;OPTIMIZED" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    tavrolo_expand_units(ARG_SOURCES ${ARG_SOURCES})
    if(TAVROLO_SHARED_MODULES)
        add_library(tavrolo_${name} SHARED ${ARG_SOURCES})
        # No <target>_EXPORTS definition: nothing reads it, and it would make the objects
        # differ from those of the static build the compiler cache already holds.
        set_target_properties(tavrolo_${name} PROPERTIES DEFINE_SYMBOL "")
    else()
        add_library(tavrolo_${name} STATIC ${ARG_SOURCES})
    endif()
    add_library(tavrolo::${name} ALIAS tavrolo_${name})
    target_link_libraries(tavrolo_${name} PUBLIC tavrolo_project_flags ${ARG_PUBLIC_DEPS}
        PRIVATE ${ARG_PRIVATE_DEPS})
    if(TAVROLO_SHARED_MODULES)
        # Users link what a module links, as they do with static modules, without its compile
        # settings: tests call into the modules beneath the one they name.
        foreach(dep IN LISTS ARG_PRIVATE_DEPS)
            target_link_libraries(tavrolo_${name} INTERFACE "$<LINK_ONLY:${dep}>")
        endforeach()
    endif()
    _tavrolo_automoc(tavrolo_${name} ${ARG_SOURCES})
    _tavrolo_apply_build_mode(tavrolo_${name} ${ARG_UI} ${ARG_OPTIMIZED})
endfunction()

# tavrolo_add_test(name [UI] [SLOW] [OPTIMIZED] SOURCES ... [SHARDS ...] [DEPS ...])
# SHARDS: test files that each become a CTest entry of their own over the one program.
# One GoogleTest executable <name>_test, run by CTest offscreen with a fixed time zone.
# OPTIMIZED: compiled at -O1 in the debug build too, for tests whose own loops over an OPTIMIZED
# module's inline code are the long part.
# SLOW marks a program that runs for a minute or more: CTest starts those first, so that on a
# fresh clone (no timings from an earlier run) a long test does not start last and hold up the run.
# detect_stack_use_after_return: a lambda that returns a string builder over its own temporaries
# (see scripts/check-string-sums) reads a dead stack frame, which plain ASan leaves unseen.
# The sanitizer keeps the last 32 MB of freed memory poisoned instead of 256 MB: enough to catch a
# use of a recently freed object (a coroutine frame, a deleted widget), while the sample store's
# large freed blocks no longer push every new allocation onto fresh pages, which cost the
# database tests a third of their time.
function(tavrolo_add_test name)
    cmake_parse_arguments(ARG "UI;SLOW;OPTIMIZED" "" "SOURCES;DEPS;SHARDS" ${ARGN})
    tavrolo_expand_units(ARG_SOURCES ${ARG_SOURCES})
    add_executable(${name}_test ${ARG_SOURCES} ${ARG_SHARDS})
    target_link_libraries(${name}_test PRIVATE tavrolo::test_support ${ARG_DEPS}
        GTest::gmock GTest::gtest)
    _tavrolo_automoc(${name}_test ${ARG_SOURCES} ${ARG_SHARDS})
    _tavrolo_apply_build_mode(${name}_test ${ARG_UI} ${ARG_OPTIMIZED})
    if(NOT ARG_SHARDS)
        _tavrolo_add_ctest_entry(${name} ${name}_test "" ${ARG_SLOW})
        return()
    endif()
    # One CTest entry per shard file, running that file's tests of the one program, so CTest
    # runs the shards side by side.
    foreach(shard IN LISTS ARG_SHARDS)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${shard}")
        file(STRINGS "${shard}" declarations REGEX "^TEST(_F|_P)?\\(")
        set(filter "")
        foreach(declaration IN LISTS declarations)
            string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\2.\\3"
                test_name "${declaration}")
            list(APPEND filter "${test_name}")
        endforeach()
        list(JOIN filter ":" filter)
        get_filename_component(stem "${shard}" NAME_WE)
        string(REGEX REPLACE "_test$" "" stem "${stem}")
        _tavrolo_add_ctest_entry(${name}_${stem} ${name}_test "--gtest_filter=${filter}" ${ARG_SLOW})
        if(ARG_SLOW)
            # Until CTest has timed a run, the larger files of journeys (the longer runs) start
            # first, so that no long one starts last and runs alone at the end.
            file(SIZE "${shard}" bytes)
            math(EXPR cost "1000 + ${bytes} / 1000")
            set_tests_properties(${name}_${stem} PROPERTIES COST ${cost})
        endif()
    endforeach()
endfunction()

function(_tavrolo_add_ctest_entry test_name program arguments slow)
    add_test(NAME ${test_name} COMMAND ${program} ${arguments})
    set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Helsinki;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=32:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1"
        TIMEOUT 600)
    if(slow)
        # A slow program on a two-core machine beside the others may take longer than ten minutes.
        set_tests_properties(${test_name} PROPERTIES COST 1000 TIMEOUT 1200)
    endif()
endfunction()

# tavrolo_add_benchmark(name [UI] SOURCES ... [DEPS ...])
function(tavrolo_add_benchmark name)
    cmake_parse_arguments(ARG "UI" "" "SOURCES;DEPS" ${ARGN})
    tavrolo_expand_units(ARG_SOURCES ${ARG_SOURCES})
    add_executable(${name}_bench ${ARG_SOURCES}
        ${PROJECT_SOURCE_DIR}/bench/support/pinned_time_zone.cpp)
    target_link_libraries(${name}_bench PRIVATE tavrolo_project_flags ${ARG_DEPS} tavrolo::common
        benchmark::benchmark)
    _tavrolo_automoc(${name}_bench ${ARG_SOURCES})
    _tavrolo_apply_build_mode(${name}_bench ${ARG_UI} OFF)
    # The target `benchmarks` builds them all (see bench/CMakeLists.txt).
    set_property(GLOBAL APPEND PROPERTY TAVROLO_BENCHMARK_TARGETS ${name}_bench)
endfunction()

# Adds every folder below the given roots that holds a CMakeLists.txt, in path order.
function(tavrolo_add_all_subdirectories)
    foreach(root IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt"
            "${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt")
        list(SORT lists)
        foreach(list_file IN LISTS lists)
            get_filename_component(dir "${list_file}" DIRECTORY)
            add_subdirectory("${dir}")
        endforeach()
    endforeach()
endfunction()
