/*
 * Checks the row of obstacle buttons against a real simulation controller: its layout, when it
 * shows, and which button is highlighted. The suite builds one window with the panel and a 3D
 * view, and its tests share both through static members. Clicks are sent as button events, and the
 * results are read back from the panel and from the controller's obstacles and state. The
 * controller outlives each test, so a test that opens a simulation has to close it again for the
 * next one. The last test stands apart, with its own window, for a library without templates.
 */
#include "gui/ObstaclesPanel.h"
#include "model/Obstacle.h"
#include "model/ObstacleLibrary.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "render/EngineRenderSide.h"
#include "model/WorldSettings.h"
#include "render/RenderPanel.h"
#include "tests/gui/WorldTestSupport.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

namespace vandu {
namespace {

using worldtest::pumpEvents;

// The panel where the main frame keeps it: in a scrolled window named
// "panel" inside "PANEL_OBSTACLES", beside the 3D view of the real
// controller, which stays for the whole test program.
class ObstaclesPanelTest : public ::testing::Test {
protected:
    // Runs once for the suite. The frame is shown, laid out and given time to handle its events
    // before the RenderPanel is built on the view and handed to the engine.
    static void SetUpTestSuite() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), wxSize(900, 700));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* view = new wxPanel(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                 RenderPanel::panelName);
        area_ = new wxPanel(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "PANEL_OBSTACLES");
        auto* areaSizer = new wxBoxSizer(wxVERTICAL);
        auto* scrolled = new wxScrolledWindow(area_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxHSCROLL | wxVSCROLL, "panel");
        // A child of the scrolled window, so it is destroyed along with the frame and must not be
        // deleted by hand.
        panel_ = new ObstaclesPanel(scrolled, wxID_ANY, worldtest::controller().core());
        auto* scrolledSizer = new wxBoxSizer(wxHORIZONTAL);
        scrolledSizer->Add(panel_);
        scrolled->SetSizer(scrolledSizer);
        scrolled->SetScrollRate(10, 10);
        areaSizer->Add(scrolled, 1, wxEXPAND);
        area_->SetSizer(areaSizer);
        // The width is left free (-1). The height of 100 leaves 15 pixels beyond the 85 of a
        // button row.
        area_->SetMinSize(wxSize(-1, 100));
        // Proportion 1 gives the view the height left over, while the area below, with 0, keeps
        // its minimum height.
        sizer->Add(view, 1, wxEXPAND);
        sizer->Add(area_, 0, wxEXPAND);
        frame_->SetSizer(sizer);
        frame_->Show();
        frame_->Layout();
        pumpEvents(300);
        renderPanel_ = new RenderPanel(*view);
        worldtest::controller().engine().setRenderPanel(renderPanel_);
    }

    static void TearDownTestSuite() {
        ControllerCore& controller = worldtest::controller().core();
        // A test that stopped at a failed ASSERT may have left its simulation open.
        if (controller.state() != ControllerState::NoSimulation) closeSimulation();
        // The render loop ends before the panels it draws in.
        controller.requestRenderStop();
        delete renderPanel_;
        renderPanel_ = nullptr;
        // Destroy() on a frame only schedules the deletion; the pumping afterwards lets it take
        // place.
        frame_->Destroy();
        pumpEvents(100);
    }

    // Closes, then pumps events so that work queued by the close is handled before the caller goes
    // on.
    static void closeSimulation() {
        worldtest::controller().core().closeSimulation();
        pumpEvents(500);
    }

    // Needs both signs, the colour and the sunken border. A button with just one of them counts as
    // plain here, which is why the click test also checks the first button's colour and border
    // separately.
    static bool highlighted(const wxBitmapButton& button) {
        return button.GetBackgroundColour() == ObstaclesPanel::kHighlightColour &&
               (button.GetWindowStyleFlag() & wxBORDER_SUNKEN) != 0;
    }

    // Every button enabled or every one disabled, none highlighted but the
    // given one.
    static void expectButtons(const char* when, bool enabled, const wxBitmapButton* highlight) {
        // Adds the step's name to failures below, since the same checks run for many steps.
        SCOPED_TRACE(when);
        for (const wxBitmapButton* button : panel_->buttons()) {
            EXPECT_EQ(button->IsEnabled(), enabled);
            // With nullptr as highlight no button can be equal to it, so all of them must be
            // plain.
            EXPECT_EQ(highlighted(*button), button == highlight) << ObstaclesPanel::templateOf(*button)->label;
        }
        EXPECT_EQ(panel_->selected(), highlight);
    }

    // Sends the event straight to the button's handlers, with no mouse or focus involved.
    // ProcessEvent handles it before it returns, so results can be checked right after the call.
    // The event object tells a handler which button was meant.
    static void clickButton(wxBitmapButton& button) {
        wxCommandEvent event(wxEVT_BUTTON, button.GetId());
        event.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(event);
    }

    // Keeps the controller's order, so a comparison also checks the order in which obstacles were
    // placed.
    static std::vector<std::string> obstacleLabels() {
        std::vector<std::string> labels;
        for (const Obstacle* obstacle : worldtest::controller().core().obstacles()) labels.push_back(obstacle->label);
        return labels;
    }

    // Shared by the whole suite. The frame owns area_ and panel_ as its descendants; renderPanel_
    // is deleted separately in TearDownTestSuite.
    static wxFrame* frame_;
    static wxPanel* area_;
    static ObstaclesPanel* panel_;
    static RenderPanel* renderPanel_;
};

wxFrame* ObstaclesPanelTest::frame_ = nullptr;
wxPanel* ObstaclesPanelTest::area_ = nullptr;
ObstaclesPanel* ObstaclesPanelTest::panel_ = nullptr;
RenderPanel* ObstaclesPanelTest::renderPanel_ = nullptr;

TEST_F(ObstaclesPanelTest, HasOnePictureButtonPerTemplateInLibraryOrder) {
    const std::vector<Obstacle>& templates = ObstacleLibrary::instance().templates();
    ASSERT_GE(templates.size(), 2u) << "the build's media folder has obstacle templates";
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(panel_->buttons().size(), templates.size());
    // Starts with the 40 pixels of the spacer, and each button adds 85: two templates give 40 + 85
    // + 85 = 210.
    int width = 40;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const wxBitmapButton& button = *panel_->buttons()[i];
        // Compares addresses: a button refers to the library's own template, not to a copy of it.
        EXPECT_EQ(ObstaclesPanel::templateOf(button), &templates[i]);
        EXPECT_EQ(button.GetSize(), wxSize(85, 85));
        EXPECT_EQ(button.GetBitmap().GetSize(), wxSize(80, 80));
        width += button.GetSize().GetWidth();
    }
    EXPECT_EQ(panel_->GetMinSize(), wxSize(width, 85));
    EXPECT_EQ(panel_->GetLabel(), "Obstacles");
    EXPECT_EQ(panel_->GetName(), "panel");
    // The spacer panel after the buttons.
    EXPECT_EQ(panel_->GetChildren().size(), templates.size() + 1);
}

TEST_F(ObstaclesPanelTest, FollowsTheControllersStateAndPlacesTheClickedObstacles) {
    ControllerCore& controller = worldtest::controller().core();
    // The controller is shared, so this fails early if an earlier test left a simulation open.
    ASSERT_EQ(controller.state(), ControllerState::NoSimulation);
    EXPECT_FALSE(panel_->IsShown());
    expectButtons("before New", false, nullptr);

    ASSERT_TRUE(controller.newSimulation(std::make_unique<WorldSettings>()));
    ASSERT_EQ(controller.state(), ControllerState::Ready);
    EXPECT_TRUE(panel_->IsShown());
    expectButtons("after New", true, nullptr);

    wxBitmapButton& first = *panel_->buttons()[0];
    wxBitmapButton& second = *panel_->buttons()[1];
    // Taken before the first click, to prove later that the button gets its old colour back and
    // not just some other one.
    const wxColour plain = first.GetBackgroundColour();
    clickButton(first);
    expectButtons("first click", true, &first);
    clickButton(second);
    expectButtons("second click", true, &second);
    EXPECT_EQ(first.GetBackgroundColour(), plain);
    EXPECT_EQ(first.GetWindowStyleFlag() & wxBORDER_SUNKEN, 0);
    const std::vector<Obstacle>& templates = ObstacleLibrary::instance().templates();
    // Each click places one obstacle at once and moves the highlight; the second click does not
    // replace the first obstacle.
    EXPECT_EQ(obstacleLabels(), (std::vector<std::string>{templates[0].label, templates[1].label}));
    // The selection is the library's template itself, not the obstacle placed from it.
    EXPECT_EQ(controller.selectedObstacle(), &templates[1]);

    // Away from Ready the panel hides with its buttons disabled and plain;
    // back in Ready the chosen obstacle is highlighted again.
    controller.configureRobot();
    ASSERT_EQ(controller.state(), ControllerState::Configure);
    EXPECT_FALSE(panel_->IsShown());
    expectButtons("Configure", false, nullptr);
    controller.configureWorld();
    ASSERT_EQ(controller.state(), ControllerState::Ready);
    EXPECT_TRUE(panel_->IsShown());
    expectButtons("back from Configure", true, &second);

    ASSERT_NE(controller.addRobot(), nullptr);
    ASSERT_TRUE(controller.startSimulation());
    ASSERT_EQ(controller.state(), ControllerState::Running);
    EXPECT_FALSE(panel_->IsShown());
    expectButtons("Running", false, nullptr);
    // The same call leads back from Running as from Configure, and the run has neither cost an
    // obstacle nor added one.
    controller.configureWorld();
    ASSERT_EQ(controller.state(), ControllerState::Ready);
    expectButtons("back from Running", true, &second);
    EXPECT_EQ(obstacleLabels().size(), 2u);

    // A new simulation after a close starts without a chosen obstacle.
    closeSimulation();
    ASSERT_EQ(controller.state(), ControllerState::NoSimulation);
    EXPECT_FALSE(panel_->IsShown());
    expectButtons("after Close", false, nullptr);
    ASSERT_TRUE(controller.newSimulation(std::make_unique<WorldSettings>()));
    expectButtons("New after Close", true, nullptr);
    EXPECT_TRUE(obstacleLabels().empty());
    // Leaves the controller in NoSimulation, the state in which the tests here expect to find it.
    closeSimulation();
}

// Run in a process of its own whose media folder has no obstacle templates
// (--media-without-obstacles).
TEST(ObstaclesPanelWithoutTemplates, HoldsOnlyTheSpacerAndIs40PixelsWide) {
    // GTEST_SKIP returns from the test, so with a normal media folder nothing below runs.
    if (!ObstacleLibrary::instance().templates().empty()) GTEST_SKIP() << "this media folder has templates";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), wxSize(600, 400));
    auto* scrolled = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHSCROLL | wxVSCROLL, "panel");
    auto* panel = new ObstaclesPanel(scrolled, wxID_ANY, worldtest::controller().core());
    frame->Show();
    pumpEvents(100);
    // No buttons leaves the spacer as the single child, and the 40 pixels match the starting width
    // in the layout test above.
    EXPECT_TRUE(panel->buttons().empty());
    EXPECT_EQ(panel->GetChildren().size(), 1u);
    EXPECT_EQ(panel->GetMinSize().GetWidth(), 40);
    EXPECT_EQ(panel->GetSize().GetWidth(), 40);
    // Showing the frame does not reveal the panel, which stays hidden while there is no
    // simulation.
    EXPECT_FALSE(panel->IsShown());
    frame->Destroy();
    pumpEvents(100);
}

}  // namespace
}  // namespace vandu
