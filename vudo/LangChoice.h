#pragma once

// The user's language choice: "RivozorCfg/LangID.ini" in the program folder, read at the next
// start; and the language the running program chose at its start.

// The stored id; 0 when the file or its key is missing.
int LoadLangID();
bool SaveLangID(int language_id);
// 0 before the program chose one.
int GetCurrentLangID();
void SetCurrentLangID(int language_id);
