// Starts ado_lock_peer as a process of its own and waits until it holds
// the write lock of a database; the tests' "other program".
#pragma once

#include <QString>

#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace adotest {

class LockPeer {
public:
    LockPeer() = default;
    LockPeer(const LockPeer&) = delete;
    LockPeer& operator=(const LockPeer&) = delete;
    ~LockPeer() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        wait();
    }

    // Starts the peer on the database of connectionString: it runs
    // statements in a transaction and keeps the lock for holdMs. Returns
    // once the peer says it holds the lock; false when it failed first or
    // said nothing within 20 s.
    bool start(const QString& connectionString, int holdMs, const QString& statements = QString()) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = PLANTA_LOCK_PEER;
        std::string conn = connectionString.toStdString(), hold = std::to_string(holdMs), sql = statements.toStdString();
        std::vector<char*> argv{program.data(), conn.data(), hold.data(), sql.data(), nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        return readLine(20000) == "locked";
    }

    // Waits for the peer to end; its exit code (-1 when killed or not started).
    int wait() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        if (out_ >= 0) ::close(out_);
        out_ = -1;
        return code_;
    }

    // The next line the peer writes, within timeoutMs ("" when none).
    std::string readLine(int timeoutMs) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out_ >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) break;
            char c = 0;
            if (::read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int code_ = -1;
};

}  // namespace adotest
