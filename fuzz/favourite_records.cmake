# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME favourite_records DEPS telvorin_explorer_codec)
