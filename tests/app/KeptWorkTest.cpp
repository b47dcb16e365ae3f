#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "editor/BuildLogPanel.h"
#include "editor/EditorCommands.h"
#include "editor/SourceEdit.h"
#include "editor/SourceEditorFrame.h"
#include "editor/SourceEditorOpener.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "render/EngineRenderSide.h"
#include "model/SimulationFile.h"
#include "render/RobotColourMaterial.h"
#include "render/RobotConfScene.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/gui/ScriptedPrompts.h"
#include "tests/model/RecordingSink.h"
#include "tests/support/MediaCopy.h"

// What the user made in the main window stays: the robot pages with their
// source editors across adding, renaming and removing robots, the project's
// record of what the editor changed, a file that is no project, a program
// image that did not load, and the colours chosen in the studio.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using testing::DialogScript;
using testing::pumpEvents;
using testing::pumpUntil;
using testing::sendCommand;
using Answer = UserPrompts::Answer;

// Owns the controller and the scripted answers, while the frame is a toolkit window that deletes
// itself after closing. A test that closes the frame must set frame_ to null, or TearDown would
// use a destroyed window.
class KeptWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::loadMainFrameLayouts(VANDU_MEDIA_DIR); }

    void SetUp() override {
        ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, temp_.file("media")));
        // The store's location and the media folder are set before the controller and frame are
        // made, so neither starts out on the user's own settings.
        ConfigStore::setLocation(temp_.file("VANDU.conf"));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, VANDU_LEJOS_HOME));
        setMediaFolder(temp_.file("media"));
        installSourceEditorOpener();
        UserPrompts::install(&prompts_);
        owner_ = std::make_unique<ControllerOwner>();
        frame_ = new testing::TestMainFrame(*owner_);
        ASSERT_TRUE(frame_->isLoaded());
        frame_->SetSize(0, 0, 1280, 800);
        frame_->Show();
        frame_->Layout();
        pumpEvents(300);
        // The render panel is attached only after the frame is shown, laid out and has had its
        // events pumped, so the native window is there to draw into.
        frame_->attachRenderPanel();
    }

    // The order matters: the simulation closes while the frame still exists, the frame goes while
    // the controller it refers to is alive, and the controller goes last. The prompts are then
    // uninstalled because they are a member of this fixture.
    void TearDown() override {
        if (frame_ != nullptr) {
            if (owner_) owner_->core().closeSimulation();
            pumpEvents(300);
            frame_->Close(true);
            pumpEvents(200);
        }
        owner_.reset();
        UserPrompts::install(nullptr);
        RobotPanel::setSourceEditorOpener(nullptr);
        ConfigStore::setLocation("");
        // Checked after the frame has closed, so a dialog that pops up during shutdown fails the
        // test too.
        EXPECT_EQ(script_.unexpected(), 0) << "a dialog nobody expected";
    }

    ControllerCore& controller() { return owner_->core(); }

    // The answer is queued first because the command opens the dialog before it returns. An ASSERT
    // here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void newSimulation() {
        script_.expect(DialogScript::pressLater("BUTTON_WORLD_SETTINGS_DONE"));
        sendCommand(*frame_, "MENU_FILE_NEW_SIMULATION");
        ASSERT_EQ(controller().state(), ControllerState::Ready);
        pumpEvents(200);
    }

    Robot& addRobot(const std::string& name) {
        sendCommand(*frame_, "MENU_ROBOT_ADD");
        // Relies on the new robot being the last in the list. The name goes straight into the
        // settings, without the page's text field.
        Robot& robot = *controller().robots().back();
        robot.settings().name = name;
        pumpEvents(50);
        return robot;
    }

    RobotPanel* panelOf(const Robot& robot) const {
        for (RobotPanel* panel : frame_->robotPanels())
            if (&panel->robot() == &robot) return panel;
        return nullptr;
    }

    void selectPageOf(const Robot& robot) {
        wxNotebook* book = frame_->robotNotebook();
        // The robot must have a page, since FindPage's "not found" of -1 would become a huge
        // index. SetSelection, unlike ChangeSelection, sends the page events that the frame reacts
        // to.
        book->SetSelection(static_cast<std::size_t>(book->FindPage(panelOf(robot))));
        pumpEvents(100);
    }

    // The robot's source editor, opened with its page's button.
    SourceEditorFrame* openEditor(const Robot& robot) {
        RobotPanel* panel = panelOf(robot);
        if (panel == nullptr || !testing::clickButton(*panel, "BUTTON_EDIT_SOURCE_FILES")) return nullptr;
        pumpEvents(100);
        // Null as well when the page's editor is of another type or was not opened, so callers
        // assert the result.
        return dynamic_cast<SourceEditorFrame*>(panel->editor());
    }

    static void sendEditorCommand(SourceEditorFrame& editor, wxEventType type, int id) {
        wxCommandEvent command(type, id);
        command.SetEventObject(&editor);
        // The handler has run when this returns, so a test may check its direct effects on the
        // next line.
        editor.GetEventHandler()->ProcessEvent(command);
    }

    // Reads the render side's state between two frames.
    void onRenderSide(const std::function<void(Ogre::SceneManager&)>& look) {
        controller().runExclusive([&] {
            // Called for each scene manager, so look must pass over scenes that lack what it seeks
            // and leave an earlier find alone.
            for (const auto& [name, manager] : Ogre::Root::getSingleton().getSceneManagers()) look(*manager);
        });
    }
    // The robot the studio shows, by id ("" for none).
    std::string studioRobot() {
        std::string shown;
        onRenderSide([&](Ogre::SceneManager& scene) {
            if (!scene.hasSceneNode(RobotConfScene::robotNodeName)) return;
            Ogre::SceneNode* node = scene.getSceneNode(RobotConfScene::robotNodeName);
            for (unsigned i = 0; i < node->numAttachedObjects(); ++i) {
                const std::string name = node->getAttachedObject(i)->getName();
                // The id is the part before the first underscore: "12_Conf_Entity" would give
                // "12". With several attached objects the last one wins.
                shown = name.substr(0, name.find('_'));
            }
        });
        return shown;
    }
    // The material of the coloured part of an entity, or "".
    std::string colourMaterialOf(const std::string& entity) {
        std::string material;
        onRenderSide([&](Ogre::SceneManager& scene) {
            if (!scene.hasEntity(entity)) return;
            Ogre::Entity* shown = scene.getEntity(entity);
            // An entity with too few parts has no coloured one, and the result stays empty instead
            // of indexing past the end.
            if (shown->getNumSubEntities() > RobotConfScene::colourSubEntity)
                material = shown->getSubEntity(RobotConfScene::colourSubEntity)->getMaterialName();
        });
        return material;
    }

    // Declared first and so destroyed last, after the members below that may still hold paths into
    // it.
    testing::TempFolder temp_;
    // Hooks modal dialogs from its construction, which comes before SetUp, until after TearDown.
    DialogScript script_;
    testing::ScriptedPrompts prompts_;
    std::unique_ptr<ControllerOwner> owner_;
    VanduMainFrame* frame_ = nullptr;
};

// A long source file, so that the editor has something to scroll.
std::string longSource() {
    // 302 lines in all: the class line, 300 comments and the closing brace.
    std::string text = "public class Rover {\n";
    for (int i = 0; i < 300; ++i) text += "    // line " + std::to_string(i) + "\n";
    return text + "}\n";
}

// Adding, renaming and removing other robots leaves a robot's page alone:
// the same page, its open editor with the typed text, its undo history and
// where it was scrolled to.
TEST_F(KeptWorkTest, OtherRobotsComingAndGoingKeepARobotsPageAndEditor) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    Robot& rover = addRobot("Rover");
    Robot& other = addRobot("Other");
    // Set before the editor opens, since the editor takes its first file from the robot's sources.
    rover.settings().programSources = {temp_.write("Rover.java", longSource())};
    selectPageOf(rover);
    RobotPanel* page = panelOf(rover);
    SourceEditorFrame* editor = openEditor(rover);
    ASSERT_NE(editor, nullptr);
    SourceEdit* edit = editor->currentEdit();
    ASSERT_NE(edit, nullptr);
    edit->InsertText(0, "// typed, not saved\n");
    edit->SetFirstVisibleLine(150);
    const wxString typed = edit->GetText();
    // The raw pointers are compared and used after every step, so these tell first whether the
    // windows still exist.
    wxWeakRef<wxWindow> editorAlive(editor);
    wxWeakRef<wxWindow> editAlive(edit);

    // Each step is followed by the same checks. The robot count goes from two to three, stays
    // there for the renaming, then falls to two and rises to four.
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a robot is added", [&] { addRobot("Third"); }},
        {"another robot is renamed",
         [&] {
             selectPageOf(other);
             auto* name = dynamic_cast<wxTextCtrl*>(panelOf(other)->FindWindow(XRCID("TEXT_ROBOT_NAME")));
             ASSERT_NE(name, nullptr);
             // ChangeValue sends no text event, so the Enter event sent below is what hands the
             // new name over.
             name->ChangeValue("Renamed");
             wxCommandEvent enter(wxEVT_TEXT_ENTER, name->GetId());
             enter.SetEventObject(name);
             name->GetEventHandler()->ProcessEvent(enter);
         }},
        {"another robot is removed",
         [&] {
             selectPageOf(other);
             const std::size_t before = controller().robots().size();
             sendCommand(*frame_, "TOOLBAR_REMOVE_ROBOT");
             // Waits for the page count to fall by one, here from three to two. No later step may
             // use "other", whose robot is gone.
             ASSERT_TRUE(pumpUntil([&] { return frame_->robotPanels().size() + 1 == before; }, 20000));
         }},
        {"two robots are added",
         [&] {
             addRobot("Fourth");
             addRobot("Fifth");
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // An ASSERT inside a step leaves only its lambda; this wrapper ends the whole test.
        ASSERT_NO_FATAL_FAILURE(step.act());
        pumpEvents(200);
        EXPECT_EQ(panelOf(rover), page) << "the same page";
        ASSERT_TRUE(editorAlive && editAlive) << "the editor stays open";
        EXPECT_EQ(page->editor(), editor);
        EXPECT_EQ(edit->GetText(), typed);
        EXPECT_TRUE(edit->modified());
        EXPECT_TRUE(edit->CanUndo());
        EXPECT_EQ(edit->GetFirstVisibleLine(), 150);
        EXPECT_EQ(frame_->robotPanels().size(), controller().robots().size());
        EXPECT_EQ(frame_->robotNotebook()->GetPageCount(), controller().robots().size());
    }
    // The text went in with one insertion, so one Undo must bring back exactly the file's content.
    // A page rebuilt on the way would have lost that history.
    edit->Undo();
    EXPECT_EQ(edit->GetText().utf8_string(), longSource()) << "the history undoes the typing";
    // Every page in the robots' order, each titled with its robot's name.
    const std::vector<Robot*> robots = controller().robots();
    for (std::size_t i = 0; i < robots.size(); ++i) {
        EXPECT_EQ(&frame_->robotPanels()[i]->robot(), robots[i]) << i;
        EXPECT_EQ(frame_->robotNotebook()->GetPage(i), frame_->robotPanels()[i]) << i;
    }
    EXPECT_TRUE(prompts_.questions.empty()) << "nobody was asked anything";
}

// Removing a robot whose editor holds unsaved text asks first; Cancel keeps
// the robot with its text, No removes both.
TEST_F(KeptWorkTest, RemovingARobotWithUnsavedTextAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    addRobot("Stays");
    Robot& rover = addRobot("Rover");
    const std::string source = temp_.write("Rover.java", longSource());
    // The robot's source lives on disk, so the test can later compare the file with what was typed
    // in the editor.
    rover.settings().programSources = {source};
    SourceEditorFrame* editor = openEditor(rover);
    ASSERT_NE(editor, nullptr);
    editor->currentEdit()->InsertText(0, "// typed\n");
    wxWeakRef<wxWindow> editorAlive(editor);
    // The toolbar command removes the robot of the selected page, so Rover's page must be in
    // front.
    selectPageOf(rover);

    prompts_.answers = {Answer::Cancel};
    sendCommand(*frame_, "TOOLBAR_REMOVE_ROBOT");
    // A fixed wait, because after Cancel nothing should happen and there is no condition to wait
    // for.
    pumpEvents(500);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_TRUE(prompts_.questions[0].withCancel);
    EXPECT_EQ(controller().robots().size(), 2u) << "Cancel keeps the robot";
    ASSERT_TRUE(editorAlive);
    EXPECT_EQ(editor->currentEdit()->GetText().utf8_string(), "// typed\n" + longSource());

    prompts_.answers = {Answer::No};
    sendCommand(*frame_, "TOOLBAR_REMOVE_ROBOT");
    EXPECT_TRUE(pumpUntil([&] { return controller().robots().size() == 1; }, 20000));
    // The list keeps growing: one question from the cancelled attempt and one from this one.
    EXPECT_EQ(prompts_.questions.size(), 2u);
    // The weak reference turns null once the window is really destroyed, which can come after the
    // robot has left the list.
    EXPECT_TRUE(pumpUntil([&] { return !editorAlive; }, 5000)) << "the editor went with its robot";
    EXPECT_EQ(testing::readFile(source), longSource()) << "No saved nothing";
}

// What the source editor changes in a robot is a change of the project:
// the file then names it, and Exit asks before it would be lost.
TEST_F(KeptWorkTest, UploadAndAddToSimulationAreProjectChanges) {
    const std::string project = temp_.file("project.vandu");
    const std::string question = std::string("VANDU: ") + VanduMainFrame::kSaveChangesQuestion;
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    Robot& rover = addRobot("Rover");
    // Saving gives the project a file and clears its modified state, so the change seen below
    // comes from the editor.
    ASSERT_TRUE(controller().saveSimulation(project));
    SourceEditorFrame* editor = openEditor(rover);
    ASSERT_NE(editor, nullptr);

    // File > Open in the editor, and Yes to "add this file to the Simulation".
    const std::string source = temp_.write("Counter.java", "public class Counter {}\n");
    prompts_.files = {source};
    prompts_.answers = {Answer::Yes};
    sendEditorCommand(*editor, wxEVT_MENU, kCmdOpen);
    EXPECT_EQ(rover.settings().programSources, std::vector<std::string>{source});
    EXPECT_TRUE(controller().modified()) << "adding a source";
    ASSERT_TRUE(controller().saveSimulation(project));
    testing::RecordingSink messages;
    // Read back into a separate simulation, so the check sees what was written and not what the
    // controller holds in memory.
    std::unique_ptr<Simulation> onDisk = readSimulation(project, messages);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->robots().at(0)->settings().programSources, std::vector<std::string>{source});

    // Upload the page's linked image.
    const std::string image = temp_.file("Counter.emu");
    // The image has the source's base name and folder, Counter.emu beside Counter.java, which is
    // where Upload finds it. It must be there before the command is sent.
    fs::copy_file(VANDU_EXAMPLES_DIR "/LcdCounter.emu", image);
    // Without a clean state here, the later check could pass on the change made by adding the
    // source.
    ASSERT_FALSE(controller().modified());
    sendEditorCommand(*editor, wxEVT_TOOL, kCmdUpload);
    EXPECT_EQ(rover.settings().programBinary, image);
    EXPECT_EQ(rover.emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_TRUE(controller().modified()) << "uploading";

    // Answers the save question without showing it. The frame is watched weakly because an Exit
    // that went ahead would delete it.
    script_.expect(DialogScript::reply(wxID_CANCEL));
    wxWeakRef<wxWindow> alive(frame_);
    sendCommand(*frame_, "MENU_FILE_EXIT");
    pumpEvents(300);
    ASSERT_TRUE(alive) << "Exit asked, and was cancelled";
    EXPECT_EQ(script_.seen().back(), question);

    // The project already has a path, so no file dialog may appear; one would count as unexpected
    // and fail in TearDown.
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION");
    onDisk = readSimulation(project, messages);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->robots().at(0)->settings().programBinary, image);
}

// A file that is no simulation is not opened, so no later Save can write
// over it; New then has no file, and Save asks for one.
TEST_F(KeptWorkTest, AFileThatIsNoProjectIsNeverWrittenOver) {
    const std::string note = temp_.write("note.vandu", "<note><to>x</to></note>");
    auto* testFrame = static_cast<testing::TestMainFrame*>(frame_);
    testFrame->pathChoice = note;
    // Two dialogs follow one another in a single command, and the answers are used in this order.
    script_.expect(DialogScript::reply(wxID_OK));  // the file dialog
    script_.expect(DialogScript::reply(wxID_OK));  // the reader's message
    sendCommand(*frame_, "MENU_FILE_OPEN_SIMULATION");
    pumpEvents(200);
    EXPECT_EQ(script_.seen().back(), "Message: The Document is not valid.");
    // With no simulation and an empty path, nothing of the refused file is left for a later Save
    // to aim at.
    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
    EXPECT_EQ(controller().simulation(), nullptr);
    EXPECT_EQ(controller().filePath(), "");

    ASSERT_NO_FATAL_FAILURE(newSimulation());
    // The choice stays in force until changed, so without this line the Save dialog would return
    // the note's path again.
    testFrame->pathChoice = temp_.file("named.vandu");
    script_.expect(DialogScript::reply(wxID_OK));
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION");
    // The recorded title and filter prove that Save asked for a file rather than using a
    // remembered one.
    EXPECT_EQ(script_.seen().back(), std::string("Save file|") + VanduMainFrame::kProjectFileFilter);
    EXPECT_TRUE(fs::exists(temp_.file("named.vandu")));
    EXPECT_EQ(testing::readFile(note), "<note><to>x</to></note>");
    EXPECT_TRUE(script_.allAnswered());
}

// Select Receiver, Configure robot, choose blue; switch to Sender's page,
// choose red: each robot gets its own colour, in its settings, in the studio
// and back in the simulation view.
TEST_F(KeptWorkTest, TheStudioShowsAndColoursTheRobotOfTheSelectedPage) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    Robot& sender = addRobot("Sender");
    Robot& receiver = addRobot("Receiver");
    // The robots' bodies appear some time after the command, so both are awaited before colours
    // and the studio are tried.
    ASSERT_TRUE(pumpUntil([&] { return sender.body() != nullptr && receiver.body() != nullptr; }, 20000));
    const Colour yellow{1, 1, 0, 1};
    // Starting colours differ from both colours chosen later, so a choice that had no effect
    // cannot pass.
    sender.settings().colour = yellow;
    receiver.settings().colour = Colour{0, 0.5f, 1, 1};

    selectPageOf(receiver);
    // The controller follows the page change with a delay, and the studio should open on the robot
    // selected by then.
    ASSERT_TRUE(pumpUntil([&] { return controller().selectedRobot() == &receiver; }, 5000));
    sendCommand(*frame_, "MENU_ROBOT_VIEW");
    ASSERT_EQ(controller().state(), ControllerState::Configure);
    ASSERT_TRUE(pumpUntil([&] { return studioRobot() == receiver.id(); }, 10000)) << studioRobot();

    // The chooser's channels run from 0 to 255 and the settings' from 0 to 1, so 255 must arrive
    // as 1. Receiver comes first because the studio already shows it; Sender then needs the studio
    // to switch robots.
    const struct {
        Robot* robot;
        wxColour chosen;
        Colour colour;
    } choices[] = {{&receiver, wxColour(0, 0, 255), Colour{0, 0, 1, 1}},
                   {&sender, wxColour(255, 0, 0), Colour{1, 0, 0, 1}}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.robot->settings().name);
        selectPageOf(*choice.robot);
        EXPECT_TRUE(pumpUntil([&] { return studioRobot() == choice.robot->id(); }, 10000))
            << "the studio shows " << studioRobot();
        // Queued before the click, whose handler asks for the colour at once.
        prompts_.colours = {choice.chosen};
        ASSERT_TRUE(testing::clickButton(*panelOf(*choice.robot), "BUTTON_ROBOT_COLOUR"));
        // The expected name comes from the same function as the material's, so the test does not
        // depend on how names are spelled.
        const std::string material = robotColourMaterialName(choice.colour.r, choice.colour.g, choice.colour.b);
        EXPECT_TRUE(pumpUntil([&] { return colourMaterialOf(choice.robot->id() + "_Conf_Entity") == material; },
                              10000))
            << colourMaterialOf(choice.robot->id() + "_Conf_Entity");
    }
    // Receiver is checked again after Sender's turn, with time for late events, to show that the
    // second choice did not spill over to the first robot.
    pumpEvents(300);
    EXPECT_EQ(receiver.settings().colour, (Colour{0, 0, 1, 1}));
    EXPECT_EQ(sender.settings().colour, (Colour{1, 0, 0, 1}));
    EXPECT_EQ(colourMaterialOf(receiver.id() + "_Conf_Entity"), robotColourMaterialName(0, 0, 1));

    // Back in the simulation view both robots wear their new colours.
    sendCommand(*frame_, "MENU_SIMULATION_CONFIGURE");
    ASSERT_EQ(controller().state(), ControllerState::Ready);
    // The simulation view has entities of its own, named with "_Entity" where the studio's have
    // "_Conf_Entity", so the colour has to reach both.
    EXPECT_TRUE(pumpUntil([&] { return colourMaterialOf(sender.id() + "_Entity") == robotColourMaterialName(1, 0, 0); },
                          10000))
        << colourMaterialOf(sender.id() + "_Entity");
    EXPECT_EQ(colourMaterialOf(receiver.id() + "_Entity"), robotColourMaterialName(0, 0, 1));
}

// The example project's folder copied elsewhere, as a student gets it:
// every robot's program is edited there, one is compiled, linked and
// uploaded, a robot is added, and Exit saves. Only the copy changed, and
// nothing typed or chosen was lost.
TEST_F(KeptWorkTest, TheExampleFolderCopiedElsewhereIsWorkedOnOnlyThere) {
    // The teacher's folder is the example as it ships (a copy of it, so that
    // a fault here cannot spoil the build's own).
    const fs::path original = fs::path(temp_.path()) / "teacher";
    const fs::path copy = fs::path(temp_.path()) / "student";
    fs::create_directories(original);
    // Takes only projects, sources and linked images; other files in the examples folder are left
    // out.
    for (const auto& entry : fs::directory_iterator(VANDU_EXAMPLES_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".vandu" || extension == ".java" || extension == ".emu")
            fs::copy_file(entry.path(), original / entry.path().filename());
    }
    fs::copy(original, copy);
    // The contents are recorded before the project is opened, for comparison at the end of the
    // test.
    std::vector<std::pair<fs::path, std::string>> originals;
    for (const auto& entry : fs::directory_iterator(original))
        originals.emplace_back(entry.path(), testing::readFile(entry.path().string()));
    const std::string project = (copy / "Arena.vandu").string();
    ASSERT_TRUE(frame_->openFile(project));
    const std::vector<Robot*> robots = controller().robots();
    // The vector is a snapshot of these three robots; the one added later is not in it.
    ASSERT_EQ(robots.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return robots[2]->body() != nullptr; }, 20000));

    const std::string typed = "// worked on by the student\n";
    std::vector<wxWeakRef<wxWindow>> editors;
    for (Robot* robot : robots) {
        SCOPED_TRACE(robot->settings().name);
        const RobotSettings& settings = robot->settings();
        ASSERT_EQ(settings.programSources.size(), 1u);
        // Paths must resolve against the folder of the opened project, not the one it was copied
        // from.
        EXPECT_EQ(fs::path(settings.programSources[0]).parent_path(), copy);
        EXPECT_EQ(fs::path(settings.programBinary).parent_path(), copy);
        selectPageOf(*robot);
        SourceEditorFrame* editor = openEditor(*robot);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->currentEdit(), nullptr);
        EXPECT_EQ(fs::path(editor->currentEdit()->fileName().utf8_string()).parent_path(), copy);
        editor->currentEdit()->InsertText(0, typed);
        // Kept in the robots' order, so the same index finds a robot and its editor below.
        editors.emplace_back(editor);
    }

    // The sender's program: saved, compiled, linked and uploaded.
    Robot& sender = *robots[0];
    auto* senderEditor = dynamic_cast<SourceEditorFrame*>(panelOf(sender)->editor());
    ASSERT_NE(senderEditor, nullptr);
    // The sender's text is saved here already, which is why the loop further down skips saving
    // index 0.
    ASSERT_TRUE(senderEditor->currentEdit()->saveFile());
    const std::string image = (copy / "IrSender.emu").string();
    // The image that came with the example is removed, so its existence after linking proves that
    // the link step wrote it.
    fs::remove(image);
    for (const int step : {kCmdCompile, kCmdLink}) {
        sendEditorCommand(*senderEditor, wxEVT_TOOL, step);
        // Builds run on while events are pumped, so compiling must be finished before linking is
        // sent, and linking before the image is looked for.
        ASSERT_TRUE(pumpUntil([&] { return senderEditor->buildLog()->idle(); }, 60000));
    }
    ASSERT_TRUE(fs::exists(image)) << "linked in the copy";
    sendEditorCommand(*senderEditor, wxEVT_TOOL, kCmdUpload);
    EXPECT_EQ(sender.settings().programBinary, image);
    EXPECT_EQ(sender.emulator().state(), EmulatorState::ProgramLoaded);

    // Adds a page while three editors are open, and gives the project another change for Exit to
    // ask about.
    addRobot("Fourth");
    pumpEvents(300);
    for (std::size_t i = 0; i < robots.size(); ++i) {
        SCOPED_TRACE(robots[i]->settings().name);
        ASSERT_TRUE(editors[i]) << "the editor stays open";
        // The unchecked cast holds because only SourceEditorFrame pointers were put in this list.
        auto* editor = static_cast<SourceEditorFrame*>(editors[i].get());
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // text begins with the typed line.
        EXPECT_EQ(editor->currentEdit()->GetText().utf8_string().rfind(typed, 0), 0u) << "the typed text stays";
        // Saved now, so that Exit has only the project to ask about.
        ASSERT_TRUE(i == 0 || editor->currentEdit()->saveFile());
    }

    // Exit asks about the changed project; Yes saves it into the copy.
    script_.expect(DialogScript::reply(wxID_YES));
    // Yes is queued, so the frame saves the project and closes.
    sendCommand(*frame_, "MENU_FILE_EXIT");
    pumpEvents(500);
    // The frame has destroyed itself, and null keeps TearDown from touching it.
    frame_ = nullptr;
    EXPECT_TRUE(script_.allAnswered());

    testing::RecordingSink messages;
    const std::unique_ptr<Simulation> saved = readSimulation(project, messages);
    ASSERT_NE(saved, nullptr);
    // The three robots of the example and the added one, which comes last.
    ASSERT_EQ(saved->robots().size(), 4u);
    EXPECT_EQ(saved->robots()[0]->settings().programBinary, image);
    EXPECT_EQ(saved->robots()[3]->settings().name, "Fourth");
    const std::string text = testing::readFile(project);
    // The angle brackets pin down the whole value: a path with a folder in front of the file name
    // would not match.
    EXPECT_NE(text.find(">IrSender.emu<"), std::string::npos) << "named relative to the copy";
    EXPECT_EQ(text.find(original.string() + "/"), std::string::npos) << "nothing names the original folder";
    for (const char* source : {"IrSender.java", "IrReceiver.java", "BumperCar.java"})
        EXPECT_EQ(testing::readFile((copy / source).string()).rfind(typed, 0), 0u) << source;
    // Compares every recorded file byte for byte, so one changed character in the teacher's folder
    // is reported with its path.
    for (const auto& [path, content] : originals)
        EXPECT_EQ(testing::readFile(path.string()), content) << path << " of the original folder changed";
}

}  // namespace
}  // namespace vandu
