/*
 * Keeps one list of process groups for the whole program, under a mutex, so that groups can be
 * added, removed and signalled from different threads.
 */
#include "platform/child_groups.h"

#include <signal.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex gMutex;
std::vector<pid_t>& Groups() {
    static std::vector<pid_t> groups;
    return groups;
}

void SignalAll(int sig) {
    std::lock_guard<std::mutex> lock(gMutex);
    // A negative id makes kill address the whole group.
    for (pid_t group : Groups()) ::kill(-group, sig);
}

}  // namespace

void AddChildGroup(pid_t group) {
    // Zero would make SignalAll signal this program's own group.
    if (group <= 0) return;
    std::lock_guard<std::mutex> lock(gMutex);
    Groups().push_back(group);
}

void RemoveChildGroup(pid_t group) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto& groups = Groups();
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
}

void StopChildGroups() {
    SignalAll(SIGSTOP);
}
void ContinueChildGroups() {
    SignalAll(SIGCONT);
}

}  // namespace platform
