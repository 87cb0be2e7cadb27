# One helper per kind of target: modules (static libraries), tests and benchmarks.

# What every target of the project shares: include roots, Qt and the coroutine flags, defines,
# warnings and sanitizers. Keeping one set of flags lets every target reuse one precompiled header.
add_library(tavrolo_project_flags INTERFACE)
target_include_directories(tavrolo_project_flags INTERFACE
    "${PROJECT_SOURCE_DIR}/app" "${PROJECT_SOURCE_DIR}" "${TAVROLO_GENERATED_DIR}")
target_link_libraries(tavrolo_project_flags INTERFACE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent
    QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json tl::expected
    tavrolo_warnings tavrolo_sanitizers Threads::Threads)
target_compile_definitions(tavrolo_project_flags INTERFACE
    QT_NO_CAST_TO_ASCII QT_RESTRICTED_CAST_FROM_ASCII QT_NO_JAVA_STYLE_ITERATORS
    QT_USE_QSTRINGBUILDER QT_DISABLE_DEPRECATED_BEFORE=0x060400)

option(TAVROLO_PCH "Use one shared precompiled header" ON)
add_library(tavrolo_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp")
target_link_libraries(tavrolo_pch PUBLIC tavrolo_project_flags)
if(TAVROLO_PCH)
    target_precompile_headers(tavrolo_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/tavrolo_pch.h")
endif()

function(_tavrolo_use_pch target)
    if(TAVROLO_PCH)
        target_precompile_headers(${target} REUSE_FROM tavrolo_pch)
    endif()
endfunction()

# tavrolo_add_module(name SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Makes the static library tavrolo_<name> with the alias tavrolo::<name>.
function(tavrolo_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(tavrolo_${name} STATIC ${ARG_SOURCES})
    add_library(tavrolo::${name} ALIAS tavrolo_${name})
    target_link_libraries(tavrolo_${name} PUBLIC tavrolo_project_flags ${ARG_PUBLIC_DEPS}
        PRIVATE ${ARG_PRIVATE_DEPS})
    _tavrolo_use_pch(tavrolo_${name})
endfunction()

# tavrolo_add_test(name SOURCES ... [DEPS ...])
# One GoogleTest executable <name>_test, run by CTest offscreen with a fixed time zone.
function(tavrolo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name}_test ${ARG_SOURCES})
    target_link_libraries(${name}_test PRIVATE tavrolo::test_support ${ARG_DEPS}
        GTest::gmock GTest::gtest)
    _tavrolo_use_pch(${name}_test)
    add_test(NAME ${name} COMMAND ${name}_test)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Helsinki;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
        TIMEOUT 600)
endfunction()

# tavrolo_add_benchmark(name SOURCES ... [DEPS ...])
function(tavrolo_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name}_bench ${ARG_SOURCES})
    target_link_libraries(${name}_bench PRIVATE tavrolo_project_flags ${ARG_DEPS} benchmark::benchmark)
    _tavrolo_use_pch(${name}_bench)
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
