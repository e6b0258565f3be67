// A sample program run by a test: started with its own arguments and
// environment, its standard output read line by line, its standard error
// kept in a file, signalled and waited for.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

class Child {
public:
    struct Options {
        std::string program;
        // The first is the name the program sees as its own.
        std::vector<std::string> arguments;
        // Set, or removed when the value is null.
        std::map<std::string, char const*> environment;
        // Handed to the child as descriptor 3.
        int descriptor = -1;
    };

    explicit Child(Options const& options) {
        std::string pattern = std::filesystem::temp_directory_path() / "orvo-child-XXXXXX";
        int errors = mkostemp(&pattern[0], O_CLOEXEC);
        if (errors < 0)
            throw std::runtime_error("no file for standard error");
        errors_ = pattern;
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errors, 2);
        if (options.descriptor >= 0)
            posix_spawn_file_actions_adddup2(&actions, options.descriptor, 3);

        std::vector<char*> argv;
        for (auto const& a : options.arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            if (options.environment.count(entry.substr(0, entry.find('='))) == 0)
                env.push_back(entry);
        }
        for (auto const& [name, value] : options.environment)
            if (value)
                env.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        int failed = posix_spawn(&pid_, options.program.c_str(), &actions, nullptr, argv.data(),
                                 envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(errors);
        ::close(out[1]);
        ::close(in[0]);
        output_ = out[0];
        input_ = in[1];
        if (failed != 0)
            throw std::runtime_error("cannot start " + options.program);
    }
    Child(Child const&) = delete;
    ~Child() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
        if (input_ >= 0)
            ::close(input_);
        std::filesystem::remove(errors_);
    }

    pid_t pid() const { return pid_; }

    // The next line of standard output, or "<none>" when the program ends
    // or stays silent for a long while (a guard against a hang, not a
    // measure of speed).
    std::string line() {
        for (;;) {
            std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd p = {output_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0)
                return "<none>";
            char chunk[4096];
            ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0)
                return "<none>";
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The next `count` lines.
    std::vector<std::string> lines(std::size_t count) {
        std::vector<std::string> out;
        while (out.size() < count)
            out.push_back(line());
        return out;
    }

    // Every line until the program closes its output.
    std::vector<std::string> rest() {
        std::vector<std::string> out;
        for (std::string l = line(); l != "<none>"; l = line())
            out.push_back(l);
        return out;
    }

    void signal(int number) { ::kill(pid_, number); }

    void closeInput() {
        ::close(input_);
        input_ = -1;
    }

    // The wait status of the ended program.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    std::string errors() const {
        std::ifstream in(errors_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int output_ = -1;
    int input_ = -1;
    std::string pending_;
    std::string errors_;
};

// A temporary device folder.
class DeviceFolder {
public:
    DeviceFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "orvo-dev-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    DeviceFolder(DeviceFolder const&) = delete;
    ~DeviceFolder() { std::filesystem::remove_all(path_); }

    std::string const& path() const { return path_; }
    std::string operator/(std::string const& entry) const { return path_ + "/" + entry; }

    void add(std::string const& entry) const { std::ofstream(*this / entry) << ""; }
    void remove(std::string const& entry) const { std::filesystem::remove(*this / entry); }
    void rename(std::string const& from, std::string const& to) const {
        std::filesystem::rename(*this / from, *this / to);
    }

private:
    std::string path_;
};
