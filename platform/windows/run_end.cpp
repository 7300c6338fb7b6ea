/*
 * Removes the run's files before telling of a lost display, then leaves through _exit, which skips
 * atexit handlers and destructors.
 */
#include "platform/windows/run_end.h"

#include "platform/files/part_files.h"
#include "platform/files/runtime_folder.h"
#include "platform/windows/display_loss.h"

#include <unistd.h>

namespace platform {

void EndRunWhereItStands(RunEnd why)
{
    RemovePartFiles();
    RemovePrivateRuntimeFolder();
    if (why == RunEnd::kDisplayLost)
        TellDisplayLost();
    _exit(1);
}

}  // namespace platform
