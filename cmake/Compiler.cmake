# Warnings, sanitizers and compiler launchers shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

option(TAVROLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVROLO_WERROR "Treat warnings as errors" OFF)

add_library(tavrolo_warnings INTERFACE)
target_compile_options(tavrolo_warnings INTERFACE -Wall -Wextra -Wpedantic
    $<$<BOOL:${TAVROLO_WERROR}>:-Werror>)

add_library(tavrolo_sanitizers INTERFACE)
if(TAVROLO_SANITIZE)
    target_compile_options(tavrolo_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tavrolo_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
