# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME sms_listing DEPS telvorin_sms_codec Qt6::Core)
