#pragma once

// The user's language choice: "RivozorCfg/LangID.ini" in the program folder, read at the next
// start; and the language the running program chose at its start.

#include <string>

namespace vudo {

// The stored id; 0 when the file or its key is missing.
int LoadLangID();
// False when the choice could not be stored, errno telling why; the earlier choice stays whole.
bool SaveLangID(int language_id);
// The choice file as the file system names it: an installed program's is the user's own copy.
std::string LangIdFileName();
// The id the framework was started with (start_framework); 0 before.
int GetCurrentLangID();
void SetCurrentLangID(int language_id);

} // namespace vudo
