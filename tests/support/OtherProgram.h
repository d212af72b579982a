#pragma once

#include "core/JobLock.h"

#include <QString>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Another program on the job: a child process that takes the job and holds it until it is killed.
class OtherProgram {
public:
    explicit OtherProgram(const QString& folder) {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            char answer = 'n';
            try {
                auto lock = JobLock::acquire(folder);
                answer = 'y';
                (void)!write(ready[1], &answer, 1);
                for (;;) {
                    pause();
                }
            } catch (...) {
                (void)!write(ready[1], &answer, 1);
            }
            _exit(0);
        }
        close(ready[1]);
        char answer = 'n';
        holding_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~OtherProgram() { kill(); }
    bool holding() const { return holding_; }
    pid_t pid() const { return pid_; }
    // Ends the program without letting it clean up, as a crash would.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};
