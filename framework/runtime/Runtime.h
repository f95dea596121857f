#pragma once

#include <functional>
#include <string>

// The path of the running executable (from /proc/self/exe). Tests may set
// another one so that the program finds a fixture bundle; an empty text
// goes back to the real one.
std::string RuntimeExecutablePath();
void RuntimeSetExecutablePath(std::string path);

// Hooks run at RuntimeExit, in the order they were added, so that modules
// release what they hold before the runtime goes away.
void RuntimeAddExitHook(std::function<void()> hook);
void RuntimeRunExitHooks();
