# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME language_file DEPS telvorin_common)
