// Takes the single-instance lock named by its argument, prints the outcome
// (ACQUIRED, RUNNING or FAILED) and holds the lock until stdin closes or it is killed.
#include "platform/SingleInstance.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SingleInstance lock(QString::fromLocal8Bit(argv[1]));
    switch (lock.State()) {
    case SingleInstance::TState::Acquired:
        std::puts("ACQUIRED");
        break;
    case SingleInstance::TState::AlreadyRunning:
        std::puts("RUNNING");
        break;
    case SingleInstance::TState::Failed:
        std::puts("FAILED");
        break;
    }
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
