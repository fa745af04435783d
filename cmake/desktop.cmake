# The desktop front end: SDL2 window, OpenGL 3.3 core renderer, Dear ImGui UI, SDL audio device.
# Only gx-game and the desktop tests link it; everything else builds and runs headless.
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(GX_IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GX_STB REQUIRED IMPORTED_TARGET stb)
find_program(GX_GLAD glad REQUIRED)

# Debian ships the loader generator, not a loader library: generate one at build time. --reproducible
# keeps it offline (it reads the API registry bundled with the package).
set(GX_GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
add_custom_command(
  OUTPUT ${GX_GLAD_DIR}/src/gl.c ${GX_GLAD_DIR}/include/glad/gl.h ${GX_GLAD_DIR}/include/KHR/khrplatform.h
  COMMAND ${GX_GLAD} --reproducible --quiet --api gl:core=3.3 --extensions GL_KHR_debug
          --out-path ${GX_GLAD_DIR} c
  COMMENT "Generating the OpenGL 3.3 core loader"
  VERBATIM)
add_library(gx_glad STATIC ${GX_GLAD_DIR}/src/gl.c)
target_include_directories(gx_glad SYSTEM PUBLIC ${GX_GLAD_DIR}/include)
# Generated code: not ours to keep warning-free.
target_compile_options(gx_glad PRIVATE -w)
set_target_properties(gx_glad PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB_RECURSE gx_desktop_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/desktop/*.cpp)
add_library(gx_desktop STATIC ${gx_desktop_srcs})
target_include_directories(gx_desktop PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gx_desktop PUBLIC gx_platform PRIVATE gx_glad PkgConfig::GX_IMGUI PkgConfig::GX_STB
  SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})

# Desktop tests: real window and GL context on SDL's offscreen driver (no X server needed).
file(GLOB_RECURSE gx_desktop_test_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/desktop/*_test.cpp)
if(gx_desktop_test_srcs)
  include(GoogleTest)
  add_executable(gx_desktop_tests ${gx_desktop_test_srcs})
  target_include_directories(gx_desktop_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(gx_desktop_tests PRIVATE gx_desktop gx_content PkgConfig::GX_STB SDL2::SDL2
    GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(gx_desktop_tests PRIVATE GX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(gx_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  gtest_discover_tests(gx_desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
