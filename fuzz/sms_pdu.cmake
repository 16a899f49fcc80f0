# SPDX-License-Identifier: GPL-3.0-or-later
telvorin_fuzz(NAME sms_pdu DEPS telvorin_sms_codec Qt6::Core)
