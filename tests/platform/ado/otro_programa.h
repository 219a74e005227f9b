// Another program on a database file (ado_sqlite_peer, built with the tests
// and named by PLANTA_SQLITE_PEER): it opens the file with the engine's
// library alone, runs one query, and closes the file. Being the last
// connection on the file, it takes the write-ahead files away as it closes,
// unless a connection of this program still holds its lock.
#pragma once

#include <QString>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace adotest {

// Runs query on file in the other program; the first column of each row it
// wrote, one a line ("<failed> ..." when it did not run to the end).
inline std::string otroPrograma(const QString& file, const char* query) {
    int fds[2];
    if (::pipe(fds) != 0) return "<pipe>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = PLANTA_SQLITE_PEER, path = file.toStdString(), sql = query;
    std::vector<char*> argv{program.data(), path.data(), sql.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<failed> " + out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace adotest
