#pragma once

// The user's language choice: "RivozorCfg/LangID.ini" in the program folder, read at the next
// start; and the language the running program chose at its start.

namespace vudo {

// The stored id; 0 when the file or its key is missing.
int LoadLangID();
bool SaveLangID(int language_id);
// The id the framework was started with (start_framework); 0 before.
int GetCurrentLangID();
void SetCurrentLangID(int language_id);

} // namespace vudo
