#pragma once

#include "platform/files/file_problems.h"

// Tells a file the program cannot use in a message box, once the UI thread's loop runs: a
// file may be read on another thread, or in the middle of building a window. The files of one
// folder told while their box waits share it, so that a broken folder is one box naming its
// broken files, not a box for each; a folder once told in a box gets no other in the run, as
// every window that opens may meet more of its files. Each file is on standard error as well,
// where every file of a folder longer than its box holds is named. Lines left out are counted by
// the faulty lines they stand for, not as lines of the box.
void ShowFileProblem(const platform::FileProblem& problem);

// A new run of the process set-up tells each folder anew.
void ForgetFileProblemFolders();
