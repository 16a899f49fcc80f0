telvorin_fuzz(NAME language_file DEPS telvorin_common)
