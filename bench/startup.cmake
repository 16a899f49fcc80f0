# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program to its main window, time and peak memory, against
# a minimal Qt window built here, under X.
add_executable(bench_minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_include_directories(bench_minimal_window PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(bench_minimal_window PRIVATE telvorin_options Qt6::Widgets)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_link_libraries(bench_startup PRIVATE telvorin_options)
target_compile_definitions(bench_startup PRIVATE TELVORIN_CONTROLLER="$<TARGET_FILE:telvorin-controller>"
                                                 MINIMAL_WINDOW="$<TARGET_FILE:bench_minimal_window>")
add_dependencies(bench_startup telvorin-controller bench_minimal_window)
