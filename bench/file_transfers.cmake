# SPDX-License-Identifier: GPL-3.0-or-later
# Downloading and uploading a 256 KiB file at 115200 Bd through the transfer
# dialog's engine against the simulated phone, beside the line-rate ideal.
add_executable(bench_file_transfers ${CMAKE_CURRENT_LIST_DIR}/file_transfers.cpp)
target_link_libraries(bench_file_transfers PRIVATE telvorin_obex telvorin_phonesim_lib benchmark::benchmark)
