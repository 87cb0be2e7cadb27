# Third-party packages. scripts/setup installs all of them.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent Svg Test)
# Qt's test library defines each test's source and build folders as absolute paths. No test
# looks files up through them, and they would give every test file a compiler-cache key of its
# own clone, so a second clone on the same machine would compile every test again.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
# OpenSSL's digests use the processor's SHA instructions: checking a model file of several
# gigabytes with Qt's own SHA-256 takes minutes.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

# libzip through pkg-config: Debian's CMake package also wants its command-line tools.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(libzip::zip ALIAS PkgConfig::LIBZIP)
# RE2, the scripting interpreter's linear-time regular expressions, through pkg-config as well.
# Its pkg-config file also asks for -pthread, which defines _REENTRANT and would make the shared
# precompiled header unusable, so only its headers and library are taken.
pkg_check_modules(RE2 REQUIRED re2)
add_library(tavrolo_re2 INTERFACE)
target_include_directories(tavrolo_re2 SYSTEM INTERFACE ${RE2_INCLUDE_DIRS})
target_link_libraries(tavrolo_re2 INTERFACE ${RE2_LINK_LIBRARIES})
add_library(re2::re2 ALIAS tavrolo_re2)
# libseccomp, the system-call filter of the sandbox process that runs model-written programs.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
# zlib, which libzip uses already: the archive tests deflate their crafted entries with it.
find_package(ZLIB REQUIRED)

find_path(PEGTL_INCLUDE_DIR tao/pegtl.hpp REQUIRED)
add_library(tavrolo_pegtl INTERFACE)
target_include_directories(tavrolo_pegtl SYSTEM INTERFACE "${PEGTL_INCLUDE_DIR}")
add_library(taocpp::pegtl ALIAS tavrolo_pegtl)

find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
    PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 REQUIRED)
add_library(tavrolo_qscintilla INTERFACE)
target_include_directories(tavrolo_qscintilla SYSTEM INTERFACE "${QSCINTILLA_INCLUDE_DIR}")
target_link_libraries(tavrolo_qscintilla INTERFACE "${QSCINTILLA_LIBRARY}" Qt6::Widgets)
add_library(QScintilla::QScintilla ALIAS tavrolo_qscintilla)

# DuckDB: header and shared library fetched by scripts/setup into third_party/duckdb.
set(TAVROLO_DUCKDB_DIR "${PROJECT_SOURCE_DIR}/third_party/duckdb" CACHE PATH "DuckDB 1.4.4 folder")
find_path(DUCKDB_INCLUDE_DIR duckdb.h PATHS "${TAVROLO_DUCKDB_DIR}/include" NO_DEFAULT_PATH REQUIRED)
find_library(DUCKDB_LIBRARY duckdb PATHS "${TAVROLO_DUCKDB_DIR}/lib" NO_DEFAULT_PATH REQUIRED)
add_library(DuckDB::duckdb SHARED IMPORTED GLOBAL)
set_target_properties(DuckDB::duckdb PROPERTIES
    IMPORTED_LOCATION "${DUCKDB_LIBRARY}"
    IMPORTED_NO_SONAME TRUE
    INTERFACE_INCLUDE_DIRECTORIES "${DUCKDB_INCLUDE_DIR}")
get_filename_component(DUCKDB_LIBRARY_DIR "${DUCKDB_LIBRARY}" DIRECTORY)
set(CMAKE_BUILD_RPATH "${DUCKDB_LIBRARY_DIR}")
set(CMAKE_INSTALL_RPATH "${DUCKDB_LIBRARY_DIR}")
