# System services (open a web address, quit, keep the screen awake), apart from
# engine_app so the address rules are tested without a window.
add_library(engine_services ${CMAKE_CURRENT_SOURCE_DIR}/Services.cpp)
target_include_directories(engine_services PUBLIC ${SKIDPAN_ROOT})
target_link_libraries(engine_services PUBLIC engine_core)
if(ANDROID)
  # The phone's browser opens through SDL.
  find_package(SDL2 REQUIRED)
  target_link_libraries(engine_services PRIVATE SDL2::SDL2)
endif()
