telvorin_fuzz(NAME sms_listing DEPS telvorin_sms_codec Qt6::Core)
