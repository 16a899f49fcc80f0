# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME at_reply DEPS telvorin_link_codec)
