# Warnings, sanitizers and compiler launchers shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

option(TAVROLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# lld links the sanitizer-instrumented test programs about four times faster than the system
# linker, and linking them is a large share of a cold build. Optimised builds link with GNU ld:
# from -O2 up g++ splits functions into hot and cold parts and writes a zero-length FDE for an
# empty cold part, and Debian 12's LLD 14 lets such an FDE take the unwind search entry of the
# real code at its address, so an exception thrown there ends the program in std::terminate.
# scripts/check-unwind-tables finds such entries; CI runs it over the optimised build.
find_program(TAVROLO_LLD ld.lld)
if(TAVROLO_LLD AND TAVROLO_SANITIZE)
    add_link_options(-fuse-ld=lld)
endif()
option(TAVROLO_WERROR "Treat warnings as errors" OFF)

add_library(tavrolo_warnings INTERFACE)
# g++ 12 reports maybe-uninitialized falsely for std::optional once sanitizers change inlining.
target_compile_options(tavrolo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-maybe-uninitialized
    $<$<BOOL:${TAVROLO_WERROR}>:-Werror>)

add_library(tavrolo_sanitizers INTERFACE)
# AddressSanitizer plus the undefined-behaviour checks that matter for parsers of outside data.
# The full -fsanitize=undefined set (vptr, alignment, null on every access) makes the template-heavy
# table and model code compile about 1.5 times slower for little extra catch.
set(TAVROLO_SANITIZER_LIST
    "address,signed-integer-overflow,shift,bounds,float-cast-overflow,integer-divide-by-zero,return,unreachable")
if(TAVROLO_SANITIZE)
    target_compile_options(tavrolo_sanitizers INTERFACE
        -fsanitize=${TAVROLO_SANITIZER_LIST} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tavrolo_sanitizers INTERFACE -fsanitize=${TAVROLO_SANITIZER_LIST})
endif()
