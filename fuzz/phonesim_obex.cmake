# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME phonesim_obex DEPS telvorin_phonesim_lib)
