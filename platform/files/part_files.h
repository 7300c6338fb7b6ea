#pragma once
// The part files of saves under way: a file written under a name of its own beside the one it
// will replace (where the file system makes no unnamed file, or for the moment before it takes
// the final name). A save that fails removes its part file; a run that ends where it stands,
// without unwinding to the save (its display gone, see run_end.h), removes them all here, so
// that no end of the run leaves one beside the user's file.

namespace platform {

// While a part file is noted, RemovePartFiles removes it. Up to 32 at once in the process; a
// part file past those stays unnoted (the saves are the user's, one at a time but for a few
// pictures).
class PartFileNote {
public:
    PartFileNote() = default;
    ~PartFileNote() { Forget(); }
    PartFileNote(const PartFileNote&) = delete;
    PartFileNote& operator=(const PartFileNote&) = delete;

    // Notes the part file at PATH (whole), which this process has just made there: a name the
    // process has not made is never noted, for it would be another's file to remove.
    void Note(const char* path);
    // Once the part file has gone from its name (renamed into the final one, or removed).
    void Forget();

private:
    int slot_ = -1;
};

// Removes every part file noted. Only async-signal-safe calls; other threads may note and
// forget meanwhile (a slot being removed is kept from them until the process ends).
void RemovePartFiles();

}  // namespace platform
