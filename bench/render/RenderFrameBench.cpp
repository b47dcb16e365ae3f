/*
 * Times frames drawn by a separate render thread while the main thread waits for them. main starts
 * wxWidgets, openView builds the window, engine, thread and scene into one shared View, and
 * BM_Frame then adds meshes and times empty calls handed to the render thread. Once that thread
 * runs, scene changes go through its invoke, so they fall between drawings. closeView has to come
 * last, because it stops the thread before taking the View apart.
 */
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/MainFrameListener.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"
#include "render/RenderWindowSetup.h"
#include "render/SceneRegistry.h"

// Frame time of the render loop in an 800 x 600 panel (run it under Xvfb:
// tests/render/with-xvfb.sh): the empty scene against N robot meshes. One
// iteration is one frame: the waited-for work runs once at the start of
// every frame.
namespace {

struct View {
    wxFrame* frame = nullptr;
    std::unique_ptr<vandu::RenderEngine> engine;
    std::unique_ptr<vandu::RenderThread> thread;
    vandu::SceneRegistry registry;
    std::unique_ptr<vandu::RenderPanel> panel;
    std::unique_ptr<vandu::MainFrameListener> listener;
};

// Set by openView and deleted by closeView. The lambdas reach it without capturing it, so no call
// on the render thread may outlive closeView.
View* view = nullptr;

// No wx main loop runs here, so waiting events are dispatched by hand, in 30 rounds of 10 ms,
// about 0.3 s in all. openView needs this so that the frame is really on screen and laid out
// before a render window is made in its panel.
void pump() {
    for (int i = 0; i < 30; ++i) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxMilliSleep(10);
    }
}

bool openView() {
    view = new View;
    view->frame = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), wxSize(800, 600));
    auto* panel = new wxPanel(view->frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                              "PANEL_RENDER_WINDOW");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    view->frame->SetSizer(sizer);
    view->frame->Show();
    view->frame->Layout();
    pump();
    view->engine = std::make_unique<vandu::RenderEngine>(VANDU_MEDIA_DIR "/config");
    view->thread = std::make_unique<vandu::RenderThread>(*view->engine);
    view->panel = std::make_unique<vandu::RenderPanel>(*panel, nullptr);
    Ogre::RenderWindow* window = vandu::createRenderWindow(*view->engine, *view->thread, view->registry, *view->panel);
    if (window == nullptr) return false;
    view->thread->invoke([window] {
        vandu::MainFrameListener::Parts parts;
        parts.root = &view->engine->root();
        parts.renderWindow = window;
        parts.registry = &view->registry;
        view->listener = std::make_unique<vandu::MainFrameListener>(parts);
        view->engine->root().addFrameListener(view->listener.get());
        Ogre::SceneManager& scene = *view->registry.sceneManager(1);
        scene.setAmbientLight(Ogre::ColourValue(0.5, 0.5, 0.5));
        Ogre::SceneNode* cameraNode = scene.getRootSceneNode()->createChildSceneNode("PlayerCamera_Node");
        cameraNode->attachObject(&view->registry.view(1)->camera());
        cameraNode->setPosition(0, 100, 600);
        cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        view->registry.view(1)->camera().setNearClipDistance(5);
        view->registry.switchTo(1);
    });
    return view->thread->start();
}

void closeView() {
    // The stop request goes through the listener's queue, and join then waits for the thread to
    // end. Only after that may this thread take the listener off the root and destroy the
    // registry, window and engine, since no frame can be using them any more.
    view->listener->queue().push([] { view->listener->requestStop(); });
    view->thread->join();
    view->engine->root().removeFrameListener(view->listener.get());
    view->listener.reset();
    view->registry.clear();
    view->engine->destroyRenderWindow();
    view->panel.reset();
    view->thread.reset();
    view->engine.reset();
    view->frame->Destroy();
    delete view;
}

void BM_Frame(benchmark::State& state) {
    const int meshes = static_cast<int>(state.range(0));
    view->thread->invoke([meshes] {
        Ogre::SceneManager& scene = *view->registry.sceneManager(1);
        Ogre::SceneNode* robots = scene.getRootSceneNode()->createChildSceneNode("Robots");
        for (int i = 0; i < meshes; ++i) {
            Ogre::Entity* robot = scene.createEntity("Robot.mesh");
            Ogre::SceneNode* node = robots->createChildSceneNode();
            node->attachObject(robot);
            // Ten to a row, 60 apart, with further rows going away from the camera at z = 600.
            // Mesh 37 has column 7 and row 3, so it stands at x = (7 - 5) * 60 = 120 and z = -180.
            node->setPosition(Ogre::Real(i % 10 - 5) * 60, 0, -Ogre::Real(i / 10) * 60);
        }
    });
    // The frame in which the meshes were added still has to draw them for the first time. Waiting
    // for one more call lets that frame pass before the timing begins.
    view->thread->invoke([] {});
    for (auto _ : state) view->thread->invoke([] {});
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    view->thread->invoke([] {
        Ogre::SceneManager& scene = *view->registry.sceneManager(1);
        // The library may call this function several times for one mesh count. The entities and
        // the node must go each time, as a second child named "Robots" could not be created beside
        // the first.
        scene.destroyAllEntities();
        scene.getRootSceneNode()->removeAndDestroyChild("Robots");
    });
}

}  // namespace

// From Xlib, declared here: its header's macros (None, Status) clash with
// other headers.
extern "C" int XInitThreads(void);

int main(int argc, char** argv) {
    // Has to precede every other Xlib call, since the GUI thread and the render thread both use
    // Xlib.
    XInitThreads();
    setenv("GDK_BACKEND", "x11", 1);
    // Takes the benchmark flags out of argv before wxWidgets parses what is left.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    if (!openView()) {
        std::fprintf(stderr, "cannot make the render window\n");
        return 1;
    }
    // Real time is needed because the timed thread mostly sleeps in invoke, so its processor time
    // would say little about a frame.
    benchmark::RegisterBenchmark("RenderFrame/meshes", BM_Frame)
        ->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    closeView();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
