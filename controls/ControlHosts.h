#pragma once

// Puts the skinned message box and the process's balloon window behind the framework's hooks,
// so that dialogs below this library can open them. Called once at start-up, before the first
// skinned window; RemoveControlHosts undoes it (and ends the balloon window)
// before the windowing layer goes.
void InstallControlHosts();
void RemoveControlHosts();
