# The toolkits VANDU builds on, found once for the whole tree: wxWidgets
# (with its styled text control when the windows are built), OGRE 1.12 with
# its overlay and run-time shader components, ODE, and GTK 3 with X11 under
# the windows. Every folder that uses one of them links the interface target
# vandu_toolkit, which carries the include folders, definitions, compiler
# flags and libraries. A program records only the libraries it really uses
# (--as-needed, as the compiler does by default outside sanitizer builds),
# so a window-free tool does not load the window system.

find_package(PkgConfig REQUIRED)

set(vandu_wx_components xml base core)
if(VANDU_GUI)
  list(APPEND vandu_wx_components stc xrc html adv)
endif()
find_package(wxWidgets REQUIRED COMPONENTS ${vandu_wx_components})

pkg_check_modules(OGRE REQUIRED IMPORTED_TARGET OGRE OGRE-Overlay OGRE-RTShaderSystem)
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
if(VANDU_GUI)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0 x11)
endif()

# Where this machine's OGRE keeps its plug-ins (the engine configuration
# names it; tests load the image codec from there) and its own media.
pkg_get_variable(VANDU_OGRE_PLUGIN_DIR OGRE plugindir)
pkg_get_variable(VANDU_OGRE_PREFIX OGRE prefix)

add_library(vandu_toolkit INTERFACE)
target_include_directories(vandu_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vandu_toolkit INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vandu_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vandu_toolkit INTERFACE ${wxWidgets_LIBRARIES} PkgConfig::OGRE PkgConfig::ODE)
if(VANDU_GUI)
  target_link_libraries(vandu_toolkit INTERFACE PkgConfig::GTK3)
endif()
target_link_options(vandu_toolkit INTERFACE LINKER:--as-needed)
