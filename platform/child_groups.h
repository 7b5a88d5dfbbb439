#pragma once
// The process groups of the helper programs this program runs (an analysis engine and what it
// starts itself), known so that they stop while the program is suspended (Ctrl+Z) and go on
// when it is resumed: a search left running would take the machine while nobody watches.
#include <sys/types.h>

namespace platform {

// A child was started as the leader of group `group`; it is forgotten once it is ended.
void AddChildGroup(pid_t group);
void RemoveChildGroup(pid_t group);

// Sends SIGSTOP, or SIGCONT, to every known group.
void StopChildGroups();
void ContinueChildGroups();

}  // namespace platform
