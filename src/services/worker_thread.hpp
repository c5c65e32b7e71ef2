// Worker threads for the services, started with every signal blocked, so that SIGINT and SIGTERM
// always reach the game's own thread and its quit handler, never a network or file worker.
#pragma once
#include <csignal>
#include <pthread.h>
#include <thread>
#include <utility>

namespace endfall {

template <typename F, typename... Args>
std::thread start_worker_thread(F&& function, Args&&... args)
{
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous); // the new thread inherits this mask
    std::thread worker(std::forward<F>(function), std::forward<Args>(args)...);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return worker;
}

} // namespace endfall
