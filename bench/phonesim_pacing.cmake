# SPDX-License-Identifier: GPL-3.0-or-later
# The simulated phone's line pacing: the rate achieved against the nominal one.
add_executable(bench_phonesim_pacing ${CMAKE_CURRENT_LIST_DIR}/phonesim_pacing.cpp)
target_link_libraries(bench_phonesim_pacing PRIVATE telvorin_phonesim_lib benchmark::benchmark)
