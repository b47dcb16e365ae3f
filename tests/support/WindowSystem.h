#pragma once

class wxApp;

// Starting and stopping the window system in a test or tool program, in the
// program's own order: X11 threads, the X11 back end of GTK, then wx.
namespace vandu::testing {

// Starts wx with the given application object (wx takes it) without running
// its OnInit; false, with a line on standard error, when there is no display.
bool startToolkit(int& argc, char** argv, wxApp* application);
// Starts wx with a plain application object and runs its OnInit.
bool startWindowSystem(int& argc, char** argv);
// Ends what startWindowSystem started.
void stopWindowSystem();

}  // namespace vandu::testing
