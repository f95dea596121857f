#pragma once

#include "framework/ui/Window.h"

#include <string>

class Label;
class PushButton;
class TextField;

// The naming window "SET NAME FOR EXE": the name for a dropped executable is
// typed here; "Do it" accepts it, "Cancel" abandons the import.
class wname : public Window {
public:
    static const ClassRecord& Lookup();

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    Ref<TextField> dataname();
    Ref<PushButton> PushButton1();
    Ref<PushButton> PushButton2();
    Ref<Label> Label1();

    void PushButton1_Action(PushButton& sender);
    void PushButton2_Action(PushButton& sender);

protected:
    // Ends an import that the window leaves unfinished.
    void Event_Close() override;
};

// The open naming window, made when none is open. Inside members of wname
// write ::wname() for this accessor.
Ref<class wname> wname();
