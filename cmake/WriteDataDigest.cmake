# Run by the build (cmake -P) whenever the computer player's data changes: writes the
# source that holds its SHA-256 and size, so that the launch check can tell a damaged copy
# from the one that was built. Inputs: DATA (the data file) and OUTPUT (the source to write).
file(SHA256 "${DATA}" digest)
file(SIZE "${DATA}" bytes)
file(WRITE "${OUTPUT}"
    "// Made by cmake/WriteDataDigest.cmake from Resources/title.ccz. Do not edit: the build\n"
    "// writes it anew whenever the data file changes.\n"
    "#include \"scenes/DataDigest.h\"\n"
    "\n"
    "const char DATA_FILE_SHA256[] = \"${digest}\";\n"
    "const std::uint64_t DATA_FILE_BYTES = ${bytes};\n")
