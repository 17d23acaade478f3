// A program the benchmark starts, its standard output on a pipe the benchmark reads (and, when it talks,
// its standard input on one the benchmark writes): a fresh process for what must not inherit the
// benchmark's own state (a start, memory measured from a process that made nothing large, or a switch
// that changes the whole application).
#pragma once

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

class Child {
public:
    // With `talks`, the program reads what `send` writes on its standard input.
    Child(const std::string &program, const std::vector<std::string> &arguments, bool talks = false) {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        int input[2] = {-1, -1};
        if (talks && ::pipe(input) != 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            return;
        }
        std::vector<std::string> texts{program};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        if (talks) {
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, input[1]);
        }
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        output = ends[0];
        if (talks) {
            ::close(input[0]);
            this->input = input[1];
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            wait();
        }
        if (output >= 0)
            ::close(output);
        if (input >= 0)
            ::close(input);
    }

    bool started() const { return pid > 0; }
    // Waits for the first byte the program writes; false when it ended without one.
    bool firstByte() {
        char byte = 0;
        return started() && ::read(output, &byte, 1) == 1;
    }
    // Writes `line` and a line end on its standard input; false when it no longer reads.
    bool send(const std::string &line) {
        const std::string text = line + "\n";
        return started() && input >= 0 && ::write(input, text.data(), text.size()) == ssize_t(text.size());
    }
    // The next line it writes, without its end; false when it closed its output first.
    bool readLine(std::string &line) {
        line.clear();
        char byte = 0;
        while (started() && ::read(output, &byte, 1) == 1) {
            if (byte == '\n')
                return true;
            line += byte;
        }
        return false;
    }
    // Everything it writes until it closes its output.
    std::string readAll() {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while (started() && (got = ::read(output, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        return text;
    }
    // Waits for it to end: true when it exited with status 0.
    bool wait() {
        int status = 0;
        rusage usage{};
        const bool ended = pid > 0 && ::wait4(pid, &status, 0, &usage) == pid;
        pid = 0;
        if (ended)
            cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The CPU time it took, its threads' user and system time, once it ended.
    double cpuSeconds() const { return cpu; }

private:
    pid_t pid = 0;
    int output = -1;
    int input = -1;
    double cpu = 0;
};

} // namespace bench
