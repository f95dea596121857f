#include "app/App.h"

#include "framework/runtime/ClassRecord.h"
#include "windows/Window1.h"

const ClassRecord& App::Lookup() { return RuntimeClassRecordFor<App>("App.App", Application::Lookup()); }

// The application's Open event may come before or after start-up has made
// the main window; the accessor makes it when it is not there yet, so either
// way there is one main window, and its import state starts empty.
void App::Event_Open()
{
    Present(::Window1(), "the main window")->exename = "";
    Present(::Window1(), "the main window")->filecopy = "";
}

void App::Constructor() { }

Ref<class App> App() { return RuntimeCheckCast<class App>(GetAppObject()); }
