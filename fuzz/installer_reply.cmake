# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME installer_reply DEPS telvorin_installer_codec)
