# The SDL2 window platform (GL ES 3.0 context), apart from engine_app so a
# headless tool links no window library.
find_package(SDL2 REQUIRED)
add_library(engine_window SdlPlatform.cpp SanitizerSupport.cpp)
target_link_libraries(engine_window PUBLIC engine_app engine_render SDL2::SDL2)
