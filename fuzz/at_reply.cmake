telvorin_fuzz(NAME at_reply DEPS telvorin_link_codec)
