#pragma once

#include "framework/ui/Application.h"

// The application object: the framework's Application with the program's
// Open handler. Exactly one exists, made at start-up.
class App : public Application {
public:
    static const ClassRecord& Lookup();

    void Event_Open() override;
    void Constructor();
};

// The registered application object, typed as App. (The function hides the
// class name, as stat() does struct stat: write `class App` for the type.)
Ref<class App> App();
