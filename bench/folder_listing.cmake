# SPDX-License-Identifier: GPL-3.0-or-later
# Listing a phone folder of 2,000 entries: parse time and the whole listing
# at 115200 Bd against the simulated phone.
add_executable(bench_folder_listing ${CMAKE_CURRENT_LIST_DIR}/folder_listing.cpp)
target_link_libraries(bench_folder_listing PRIVATE telvorin_link telvorin_obex_codec telvorin_phonesim_lib benchmark::benchmark)
