#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/app/GuiTestSupport.h"
#include "tests/support/WindowSystem.h"

// The application's start-up order (X11 threads first, GTK's X11 back end,
// then the toolkit) with VANDU's application object, whose start-up the
// tests run themselves. An event loop is active so that events can be
// dispatched between the steps of a test.
namespace {

// A failed toolkit assertion fails the test instead of waiting in a dialog.
void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    ADD_FAILURE() << "wxWidgets assertion " << condition.utf8_string() << " failed in " << function.utf8_string()
                  << " (" << file.utf8_string() << ":" << line << "): " << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!vandu::testing::startToolkit(argc, argv, new vandu::testing::TestVanduApp())) return 1;
    wxSetAssertHandler(failOnAssert);
    // Toolkit errors on standard error, not in message boxes that would
    // pop up at some later idle time.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
