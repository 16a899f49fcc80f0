# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME folder_listing DEPS telvorin_obex_codec)
