/*
 * Starts a child with its output on two pipes, drains both until they close and then collects the
 * exit status. RunProcess builds the argument and environment arrays before the spawn. The order
 * afterwards matters: the parent's write ends are closed first, then both pipes are read to their
 * end, and then the child is waited for. The text helpers stand apart from this and handle whole
 * files or strings at once.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir, const std::vector<std::string>& env) {
    ProcessResult r;
    // Everything the child needs is made here: a test may have threads of its own (loopback
    // servers), and a forked child that allocated before exec could find the allocator's lock
    // held by one of them for ever. posix_spawn runs nothing of ours in the child.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // The comparison takes in the '=', so an extra entry "PATHS=x" does not displace an
        // inherited PATH.
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return mine.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of environment, which must not grow or change from here
    // until the spawn.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // The actions run in the order they were added, so the copies on 1 and 2 exist before the
    // pipe's own descriptors are closed.
    for (int fd : {outPipe[0], errPipe[0], outPipe[1], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        for (int fd : {outPipe[0], errPipe[0], outPipe[1], errPipe[1]}) close(fd);
        // A failed spawn gives 127, the code shells use for a command not found; a failed pipe
        // above keeps the default -1.
        r.exitCode = 127;
        return r;
    }
    // End of file comes only once no write end is open, so a copy kept here would leave the loop
    // below waiting for ever.
    close(outPipe[1]);
    close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        // Waiting on both pipes at once keeps the child from blocking on a full stderr while only
        // stdout is being read.
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores entries with a negative descriptor, so a finished pipe drops out
                // while the other goes on.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    // Moving on by one character counts overlaps: "aa" stands in "aaaa" three times.
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

}  // namespace testsupport
