#pragma once

#include "framework/ui/Picture.h"

// The main window's backdrop, "fondo.png" from the bundle's resources: loaded
// on first success and kept; none while it cannot be loaded.
Ref<Picture> fondo();

// Forgets the loaded picture, as at process start. Only tests call it: they
// start the program several times in one process.
void ResetFondoCache();
