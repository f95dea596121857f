#pragma once

// The program's start and end. main() readies the runtime, builds the class
// records, runs Main, finalises and exits with RuntimeExit's result.
void Main();
void Startup();
void NameApplication();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void MakeDefaultView();

// Main's body with its two steps given: the framework's initialisation runs
// `startup`, then `eventLoop` runs, both inside Main's one catch-all. Main()
// is RunMain(&Startup, &RuntimeRun); tests pass a loop that only fires the
// application's Open event, or a start-up that fails.
void RunMain(void (*startup)(), void (*eventLoop)());

// Builds the class records: the framework's, then App, Window1, MenuBar1,
// wname, in that order.
void InitializeClassRecords();
// Releases the program's module-level objects: the framework's own first,
// then the menu bar's instance, then the file type Wexe.
void Finalize();
