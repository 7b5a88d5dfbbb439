#pragma once
// Replacing a file the user owns without ever leaving it half written: the new bytes go to a
// temporary file in the same directory, are flushed to disk, and the temporary file is then
// renamed over the target. Until the rename the old file is untouched; after it the new one is
// complete. Every failure comes back as a message naming the file and the reason.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Writes `bytes` to `path`, replacing any existing file atomically. Where `path` is a symbolic
// link, the file it names is replaced and the link kept. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. On failure the target is unchanged and
// no temporary file is left behind.
Status ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// For tests that stop the program dead or fill the disk in the middle of a replacement: when
// set, the hook is called before each step with the step's name ("create", "mode", "write",
// "flush", "close", "rename", "flush directory") and once more with "done" after the last;
// a non-zero return makes that step fail with that error number instead of being made.
// No hook is set unless a test sets one; nullptr removes it.
using AtomicFileStepHook = int (*)(const char* step);
void SetAtomicFileStepHook(AtomicFileStepHook hook);

}  // namespace platform
