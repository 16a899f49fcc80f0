# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME obex_response DEPS telvorin_obex_codec)
