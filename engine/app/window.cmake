# The window platform (WindowPlatform.h): the SDL2 window with its GL ES 3.0
# context, the GL renderer, SDL's events into device input and the OpenAL sound
# device, the only engine parts that need those libraries.
#  - engine_window: the parts linked in (tests, tools, builds that link directly).
#  - skidpan_window: the same parts as a module that the game loads only when it
#    opens a window; it leaves every engine symbol to the executable that loads
#    it (built with ENABLE_EXPORTS), so engine code and statics exist once.
#  - engine_window_loader: finds the platform, loaded or linked in.
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_library(SKIDPAN_GLES_LIB GLESv2 REQUIRED)

add_library(engine_window_objects OBJECT SdlPlatform.cpp SanitizerSupport.cpp WindowPlatform.cpp)
set_target_properties(engine_window_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(engine_window_objects PUBLIC engine_app engine_render engine_input engine_audio engine_services
                                                   SDL2::SDL2)
set(skidpan_window_parts
  $<TARGET_OBJECTS:engine_window_objects>
  $<TARGET_OBJECTS:engine_render_gl>
  $<TARGET_OBJECTS:engine_input_sdl>
  $<TARGET_OBJECTS:engine_audio_openal>)
set(skidpan_window_libraries SDL2::SDL2 ${SKIDPAN_GLES_LIB} OpenAL::OpenAL)

add_library(engine_window STATIC ${skidpan_window_parts})
target_link_libraries(engine_window PUBLIC engine_app engine_render engine_input engine_audio engine_services
                                           ${skidpan_window_libraries})

add_library(skidpan_window MODULE ${skidpan_window_parts})
set_target_properties(skidpan_window PROPERTIES PREFIX "lib" OUTPUT_NAME "skidpan-window")
target_link_libraries(skidpan_window PRIVATE ${skidpan_window_libraries})

add_library(engine_window_loader WindowLoader.cpp)
target_link_libraries(engine_window_loader PUBLIC engine_app)
if(SKIDPAN_WINDOW_MODULE)
  target_link_libraries(engine_window_loader PRIVATE ${CMAKE_DL_LIBS})
else()
  target_compile_definitions(engine_window_loader PRIVATE SKIDPAN_WINDOW_LINKED)
  target_link_libraries(engine_window_loader PUBLIC engine_window)
endif()
