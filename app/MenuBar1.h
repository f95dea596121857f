#pragma once

#include "framework/ui/MenuItem.h"

// The program's menu bar: File (Quit) and Edit (Undo, Cut, Copy, Paste,
// Delete, Select All, with two separators). One instance, built on first use
// and kept until exit.
class MenuBar1 : public MenuBar {
public:
    using MenuItem::Lookup;
    static const ClassRecord& Lookup();

    void Constructor();
    void Untitled0();
    void Untitled1();

    // The single instance; empty until the accessor first builds it.
    static Ref<class MenuBar1> implicitInstance;
    static void releaseImplicitInstance();
};

// The single instance, built on first use.
Ref<class MenuBar1> MenuBar1();
