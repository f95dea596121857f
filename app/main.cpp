#include "app/Startup.h"
#include "framework/ui/Application.h"

// Bindlo[z] reads no command line; argc and argv go to the toolkit only.
int main(int argc, char** argv)
{
    RuntimeInit(argc, argv);
    InitializeClassRecords();
    Main();
    Finalize();
    return RuntimeExit();
}
