#pragma once

// The program's start and end. main() readies the runtime, builds the class
// records, runs Main, finalises and exits with RuntimeExit's result.
void Main();
void Startup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void MakeDefaultView();

// Builds the class records: the framework's, then App, Window1, MenuBar1,
// wname, in that order.
void InitializeClassRecords();
// Releases the program's module-level objects: the framework's own first,
// then the menu bar's instance, then the file type Wexe.
void Finalize();
