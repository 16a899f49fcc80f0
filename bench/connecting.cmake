# SPDX-License-Identifier: GPL-3.0-or-later
# Connecting to the phone until its top-level listing has arrived, unpaced and
# at 115200 and 14400 Bd against the simulated phone.
add_executable(bench_connecting ${CMAKE_CURRENT_LIST_DIR}/connecting.cpp)
target_link_libraries(bench_connecting PRIVATE telvorin_link telvorin_phonesim_lib benchmark::benchmark)
