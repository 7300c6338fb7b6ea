#pragma once
// A home of the test process's own, so that nothing a test runs writes the user's: the toolkit's
// file dialog keeps its history in $XDG_CONFIG_HOME/QtProject.conf, fonts and shaders their caches
// in $XDG_CACHE_HOME, whatever the program under test does itself.

namespace rivozor::test {

// Points HOME and the XDG base folders (configuration, cache, data, state) under it at a new
// folder in the temporary folder, which the process removes with what it holds when it exits;
// every program a test starts inherits them. A test of what a program writes under a home
// gives it one of the test's own. False (and nothing changed) when the folder cannot be made.
bool UseOwnHome();

}  // namespace rivozor::test
