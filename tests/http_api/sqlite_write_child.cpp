// Another process writing to a database file: runs the SQL of its second argument on the file
// of its first, waiting for the file's lock as the application does. Exits 0 once committed.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: sqlite_write_child FILE SQL\n", stderr);
        return 2;
    }
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(argv[1], &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return 1;
    }
    sqlite3_busy_timeout(handle, 5000);
    char *error = nullptr;
    const int code = sqlite3_exec(handle, argv[2], nullptr, nullptr, &error);
    if (code != SQLITE_OK)
        std::fprintf(stderr, "%s\n", error != nullptr ? error : "failed");
    sqlite3_free(error);
    sqlite3_close(handle);
    return code == SQLITE_OK ? 0 : 1;
}
